// Drives a running engine the way a player does: presses on what is drawn, keys held for frames,
// waits in game time. Used by the tests and by --script.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Driver {
public:
    explicit Driver(Engine& engine) : engine_(engine) {}

    void Frames(int n);
    void Seconds(double seconds);
    // Presses and releases at a canvas point, then runs one frame.
    void TapAt(float x, float y);
    // Taps the centre of the drawn text equal to `label` (else one containing it), as its element
    // is laid out; false if none.
    bool TapLabel(const std::string& label);
    // Taps the centre of the object at `path`; false if it does not exist.
    bool TapPath(const std::string& path);
    // Holds Escape for `frames` frames, then releases it.
    void HoldBack(int frames);
    // One key press (with Shift held or not), then one frame.
    void PressKey(Key key, bool shift = false);
    // Text typed through the platform's text input, then one frame.
    void Type(const std::string& text);

    std::vector<std::string> Texts() const;
    bool HasText(const std::string& fragment) const;
    std::vector<std::string> Sprites() const;
    const DrawCommand* FindText(const std::string& label) const;

    // Runs a line-per-command script; returns false with a message on the first failing line.
    bool RunScript(const std::string& script, std::string& error,
                   const std::function<bool(const std::string&)>& screenshot);

private:
    Engine& engine_;
};

}  // namespace engine
