// The contract every backend implements: headless (tests, batch runs), desktop (SDL2), web.
#pragma once

#include <cstdio>
#include <string>

#include "engine/core/display_list.h"
#include "engine/services/log.h"
#include "engine/services/platform.h"
#include "engine/services/resources.h"

namespace engine {

class Engine;
class Input;

// What a backend paints and plays with: the resources its sprites and sound clips are found in,
// the log its own failures are written to, and the engine running on it, for a backend that
// mirrors the scene to a screen reader. The engine built on a backend hands them over as it
// starts and takes them back as it ends; a backend painting on its own is handed them by whoever
// built it. Each outlives the hand-over.
struct BackendServices {
    const Resources* resources = nullptr;
    Log* log = nullptr;
    Engine* engine = nullptr;

    // Writes `line` to the log handed over, or to stderr while there is none.
    void Report(const std::string& line) const {
        if (log)
            log->Write(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    }
};

class Backend {
public:
    virtual ~Backend() = default;
    // Takes what it paints and plays with; an empty set takes it back. Until then sprites and
    // clips are found nowhere.
    virtual void Attach(const BackendServices& /*services*/) {}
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
