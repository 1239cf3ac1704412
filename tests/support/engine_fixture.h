// An engine without the game: a headless backend on a fresh temporary data folder, a registry of
// its own, and scenes loaded from the resource roots a test gives. For the engine's own tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/driver.h"
#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "engine/scene/registry.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
protected:
    explicit EngineFixture(std::string folderTag) : folderTag_(std::move(folderTag)) {}
    // Makes folder_; a test registers its classes and writes its files before StartEngine.
    void SetUp() override;
    void TearDown() override;

    // The engine, with scenes from `roots` (the data folder is folder_).
    void StartEngine(std::vector<std::filesystem::path> roots);
    std::vector<std::unique_ptr<engine::GameObject>> Load(const std::string& scene);
    // The load error of a scene file, or "" when it loads.
    std::string LoadError(const std::string& scene);

    std::filesystem::path folder_;
    engine::Registry registry_;
    engine::HeadlessBackend backend_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Driver> driver_;

private:
    std::string folderTag_;
};

}  // namespace testing_support
