// A headless game on a fresh temporary data folder with a fixed seed, and the helpers tests use
// to play it: presses on drawn labels and object paths, keys, frames and seconds.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/driver.h"
#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "tests/support/test_files.h"

namespace testing_support {

// One headless game (or, with `makeBackend`, the same game on another backend such as the
// desktop window). Restart() ends the run the way a player quits and starts a new one on the same
// data folder, as a relaunch of the app would.
class HeadlessGame {
public:
    using BackendMaker = std::function<std::unique_ptr<engine::Backend>()>;
    explicit HeadlessGame(std::filesystem::path dataFolder, uint64_t seed = 7,
                          std::vector<std::filesystem::path> extraRoots = {},
                          BackendMaker makeBackend = {});
    ~HeadlessGame();

    void Start(const std::string& scene);
    void Quit();
    void Restart(const std::string& scene);

    engine::Engine& engine() { return *engine_; }
    engine::Driver& driver() { return *driver_; }
    // The headless backend; only for a game made without `makeBackend`.
    engine::HeadlessBackend& backend() { return *headless_; }
    engine::Backend& anyBackend() { return *backend_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    void Frames(int n) { driver_->Frames(n); }
    void Seconds(double s) { driver_->Seconds(s); }
    bool Tap(const std::string& label) { return driver_->TapLabel(label); }
    bool TapPath(const std::string& path) { return driver_->TapPath(path); }
    bool HasText(const std::string& fragment) const { return driver_->HasText(fragment); }
    engine::GameObject* Find(const std::string& path) { return engine_->FindByPath(path); }
    // The save file in the data folder as JSON, without its byte-order mark; empty when missing.
    nlohmann::json SavedRecord() const;

private:
    void Make();
    std::filesystem::path dataFolder_;
    uint64_t seed_;
    std::vector<std::filesystem::path> roots_;
    BackendMaker makeBackend_;
    std::unique_ptr<engine::Backend> backend_;
    engine::HeadlessBackend* headless_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Driver> driver_;
};

// A test with its own temporary data folder.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    HeadlessGame& game() { return *game_; }
    std::filesystem::path folder_;
    std::unique_ptr<HeadlessGame> game_;
};

}  // namespace testing_support
