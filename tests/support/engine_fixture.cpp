/*
 * Runs a bare engine for one test: SetUp makes the folder, StartEngine builds the engine and its
 * driver on it, and Load reads scenes through the fixture's own registry. Load and LoadError need
 * StartEngine first, as they use the engine's resources and roots.
 */
#include "tests/support/engine_fixture.h"

#include "engine/scene/scene_loader.h"
#include "engine/ui/widget_layer.h"
#include "tests/support/test_files.h"

namespace testing_support {

void EngineFixture::SetUp() { folder_ = MakeTempFolder(folderTag_); }

void EngineFixture::TearDown() {
    // The driver refers to the engine, so it goes first; the folder goes once nothing runs on it.
    driver_.reset();
    engine_.reset();
    std::filesystem::remove_all(folder_);
}

void EngineFixture::StartEngine(std::vector<std::filesystem::path> roots) {
    engine::EngineConfig config;
    config.ui = engine::WidgetLayer();
    config.resourceRoots = std::move(roots);
    config.dataFolder = folder_;
    config.echoLog = false;
    engine_ = std::make_unique<engine::Engine>(backend_, config);
    engine_->SetSceneFactory([this](const std::string& name) { return Load(name); });
    driver_ = std::make_unique<engine::Driver>(*engine_);
}

std::vector<std::unique_ptr<engine::GameObject>> EngineFixture::Load(const std::string& scene) {
    return engine::SceneLoader(engine_->resources(), registry_, &engine_->roots()).Load(scene);
}

std::string EngineFixture::LoadError(const std::string& scene) {
    try {
        Load(scene);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

}  // namespace testing_support
