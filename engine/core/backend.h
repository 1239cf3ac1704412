// The contract every backend implements: headless (tests, batch runs), desktop (SDL2), web.
#pragma once

#include <string>

#include "engine/core/display_list.h"
#include "engine/services/platform.h"

namespace engine {

class Input;

class Backend {
public:
    virtual ~Backend() = default;
    // Gathers this frame's input; returns false when the player closed the window.
    virtual bool PollEvents(Input& input) = 0;
    // The length of the frame about to run, in seconds (the engine caps it).
    virtual double FrameDelta() = 0;
    // The shape of the screen the next frame is painted on (the bare canvas where there is none).
    virtual Screen CurrentScreen() { return {}; }
    // Paints (or keeps) the display list and presents it.
    virtual void Present(const DisplayList& list) = 0;
    // False for a backend that shows nothing: the engine then builds a frame's display list only
    // when someone asks for it, and does not call Present.
    virtual bool Paints() const { return true; }
    // Waits out what is left of the last frame for the target frame rate. The engine calls it
    // as the next frame begins, and not before a frame that only quits.
    virtual void EndFrame() {}
    virtual Platform& platform() = 0;
    virtual AudioDevice& audio() = 0;
    // Writes a PNG of what the window shows; false when the backend cannot.
    virtual bool Screenshot(const std::string& /*file*/) { return false; }
    virtual bool headless() const = 0;
};

}  // namespace engine
