// What the benchmark programs share: a throw-away data folder, the resource folders a build tree
// uses, and a headless run of the engine with or without the game's classes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/scene/registry.h"

namespace bench {

// An empty folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    explicit TempFolder(const std::string& tag);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The shipped resources, the ones generated at build time, and the benchmark scenes (Crowd).
std::vector<std::filesystem::path> ResourceRoots();

// One headless engine on `dataFolder`. With `withGame` the game's classes are registered and
// scenes are built from the scene files the way the program builds them; without, only the
// engine's own widgets are known (plus whatever the caller registers in `registry()`).
class HeadlessRun {
public:
    HeadlessRun(const std::filesystem::path& dataFolder, bool withGame);
    ~HeadlessRun();

    engine::Engine& engine() { return *engine_; }
    engine::HeadlessBackend& backend() { return backend_; }
    engine::Registry& registry();
    // Loads `scene` and runs the frame that carries the load out; false (with the engine's
    // error in `error`) when the run stopped.
    bool Start(const std::string& scene, std::string& error);
    // Ends the run the way a player quits.
    void Quit();

private:
    engine::HeadlessBackend backend_;
    std::unique_ptr<engine::Registry> ownRegistry_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace bench
