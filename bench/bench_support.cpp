/*
 * Gives a benchmark a uniquely named scratch folder and a headless engine with a fixed seed and
 * locale. The constructor chooses the registry that scenes are built from: the global one with the
 * game, otherwise a private one the caller can add to through registry() before calling Start.
 * Quit, or the destructor, ends the run with one more frame.
 */
#include "bench/bench_support.h"

#include <random>

#include "app/game_setup.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/widget_layer.h"

namespace bench {

TempFolder::TempFolder(const std::string& tag) {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("choseong-bench-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // The error-code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::filesystem::path> ResourceRoots() {
    return {CHOSEONG_SOURCE_RESOURCES, CHOSEONG_GENERATED_RESOURCES, CHOSEONG_BENCH_RESOURCES};
}

HeadlessRun::HeadlessRun(const std::filesystem::path& dataFolder, bool withGame) {
    engine::EngineConfig config;
    config.ui = engine::WidgetLayer();
    config.resourceRoots = ResourceRoots();
    config.dataFolder = dataFolder;
    config.seed = 7;
    config.locale = "ko_KR";
    config.echoLog = false;
    engine_ = std::make_unique<engine::Engine>(backend_, config);
    if (withGame) {
        RegisterGame(engine::Registry::Global());
        InstallSceneLoader(*engine_, engine::Registry::Global());
    } else {
        ownRegistry_ = std::make_unique<engine::Registry>();
        engine::Engine& e = *engine_;
        const engine::Registry& r = *ownRegistry_;
        engine_->SetSceneFactory([&e, &r](const std::string& name) {
            return engine::SceneLoader(e.resources(), r).Load(name);
        });
    }
}

HeadlessRun::~HeadlessRun() {
    Quit();
    engine_.reset();
}

engine::Registry& HeadlessRun::registry() {
    return ownRegistry_ ? *ownRegistry_ : engine::Registry::Global();
}

bool HeadlessRun::Start(const std::string& scene, std::string& error) {
    engine_->LoadScene(scene);
    engine_->RunFrame();
    error = engine_->fatalError();
    // Ending up in another scene counts as a failure even when error is empty.
    return engine_->running() && error.empty() && engine_->sceneName() == scene;
}

void HeadlessRun::Quit() {
    // A stopped engine is left alone, so the destructor can follow an explicit Quit.
    if (!engine_ || !engine_->running()) return;
    engine_->Quit();
    engine_->RunFrame();
}

}  // namespace bench
