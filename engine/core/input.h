// Key state and pointer presses gathered by the backend for one frame.
#pragma once

#include <vector>

namespace engine {

enum class Key { Escape };

class Input {
public:
    struct Pointer {
        enum class Phase { Down, Up } phase;
        float x, y;  // canvas units
    };

    // A key counts as held in a frame if it was down at any moment since the previous frame.
    void KeyDown(Key) { escapeDown_ = true; escapeSeen_ = true; }
    void KeyUp(Key) { escapeDown_ = false; }
    bool Held(Key) const { return escapeHeldThisFrame_; }
    // Whether the key is down right now (Held also counts a press released since the last frame).
    bool Down(Key) const { return escapeDown_; }

    void PointerDown(float x, float y) { pointers_.push_back({Pointer::Phase::Down, x, y}); }
    void PointerUp(float x, float y) { pointers_.push_back({Pointer::Phase::Up, x, y}); }

    // Called by the engine at the start of the input phase.
    void BeginFrame() {
        escapeHeldThisFrame_ = escapeDown_ || escapeSeen_;
        escapeSeen_ = escapeDown_;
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
};

}  // namespace engine
