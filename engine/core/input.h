// Key state and pointer presses gathered by the backend for one frame.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

// Escape is the Back key, read as held. The others are read as presses: each key-down once, a
// held key's repeats left out.
enum class Key {
    Escape,
    Up,
    Down,
    Left,
    Right,
    Tab,
    Enter,
    Space,
    Backspace,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    O,
    X
};

struct KeyPress {
    Key key;
    bool shift = false;
};

class Input {
public:
    struct Pointer {
        enum class Phase { Down, Up } phase;
        float x, y;  // canvas units
    };

    // A key counts as held in a frame if it was down at any moment since the previous frame.
    void KeyDown(Key) {
        escapeDown_ = true;
        escapeSeen_ = true;
    }
    void KeyUp(Key) { escapeDown_ = false; }
    bool Held(Key) const { return escapeHeldThisFrame_; }
    // Whether the key is down right now (Held also counts a press released since the last frame).
    bool Down(Key) const { return escapeDown_; }

    // A key went down (not a repeat); and text typed through the platform's text input (an
    // input method's finished syllable, UTF-8).
    void Press(Key key, bool shift = false) { pendingPresses_.push_back({key, shift}); }
    void Type(const std::string& text) { pendingTyped_ += text; }
    // This frame's presses and typed text, as left by the engine once keyboard focus took its keys.
    const std::vector<KeyPress>& Presses() const { return presses_; }
    // Presses waiting for the next frame's input phase.
    bool PressesPending() const { return !pendingPresses_.empty(); }
    bool Pressed(Key key) const {
        return std::any_of(presses_.begin(), presses_.end(),
                           [key](const KeyPress& p) { return p.key == key; });
    }
    const std::string& Typed() const { return typed_; }
    // Takes a press out of this frame's (the engine's keyboard focus used it).
    void Consume(size_t index) { presses_.erase(presses_.begin() + static_cast<long>(index)); }

    void PointerDown(float x, float y) { pointers_.push_back({Pointer::Phase::Down, x, y}); }
    void PointerUp(float x, float y) { pointers_.push_back({Pointer::Phase::Up, x, y}); }

    // Called by the engine at the start of the input phase.
    void BeginFrame() {
        escapeHeldThisFrame_ = escapeDown_ || escapeSeen_;
        escapeSeen_ = escapeDown_;
        presses_.clear();
        presses_.swap(pendingPresses_);
        typed_.clear();
        typed_.swap(pendingTyped_);
    }
    std::vector<Pointer> TakePointers() {
        std::vector<Pointer> out;
        out.swap(pointers_);
        return out;
    }

private:
    bool escapeDown_ = false;
    bool escapeSeen_ = false;
    bool escapeHeldThisFrame_ = false;
    std::vector<Pointer> pointers_;
    std::vector<KeyPress> pendingPresses_, presses_;
    std::string pendingTyped_, typed_;
};

}  // namespace engine
