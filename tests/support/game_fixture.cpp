/*
 * Builds and rebuilds a complete game for tests. Make creates the backend, then the engine on it,
 * then the driver on the engine, and teardown runs the other way round. Restart repeats Make with
 * the same folder, seed and roots, so only what was written to the data folder passes from one run
 * to the next.
 */
#include "tests/support/game_fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "app/game_setup.h"
#include "data/globals.h"
#include "engine/ui/widget_layer.h"

namespace testing_support {

HeadlessGame::HeadlessGame(std::filesystem::path dataFolder, uint64_t seed,
                           std::vector<std::filesystem::path> extraRoots, BackendMaker makeBackend)
    : dataFolder_(std::move(dataFolder)),
      seed_(seed),
      roots_(std::move(extraRoots)),
      makeBackend_(std::move(makeBackend)) {
    Make();
}

HeadlessGame::~HeadlessGame() {
    driver_.reset();
    engine_.reset();
    backend_.reset();
}

void HeadlessGame::Make() {
    // Static switches belong to the run; a new run starts from their initial values.
    Globals::nOptionMusic = 1;
    Globals::nOptionEffect = 1;
    // The old run's window goes before the new one opens.
    backend_.reset();
    // Stays null when makeBackend_ supplies the backend, so backend() must not be called on such a
    // game.
    headless_ = nullptr;
    if (makeBackend_) {
        backend_ = makeBackend_();
    } else {
        auto headless = std::make_unique<engine::HeadlessBackend>();
        headless_ = headless.get();
        backend_ = std::move(headless);
    }
    engine::EngineConfig config;
    config.ui = engine::WidgetLayer();
    config.resourceRoots = roots_;
    config.resourceRoots.push_back(SourceResources());
    config.resourceRoots.push_back(GeneratedResources());
    config.resourceRoots.push_back(std::filesystem::path(CHOSEONG_TEST_DATA) / "fixtures");
    config.dataFolder = dataFolder_;
    config.seed = seed_;
    config.locale = "en_US";
    config.echoLog = false;
    engine_ = std::make_unique<engine::Engine>(*backend_, config);
    RegisterGame(engine::Registry::Global());
    InstallSceneLoader(*engine_, engine::Registry::Global());
    driver_ = std::make_unique<engine::Driver>(*engine_);
}

nlohmann::json HeadlessGame::SavedRecord() const {
    std::ifstream in(dataFolder_ / "mySave.dat", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // Removes the three bytes of a UTF-8 byte-order mark, only at the very start of the text.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
}

void HeadlessGame::Start(const std::string& scene) {
    engine_->LoadScene(scene);
    // One frame has already run when Start returns; a test's own Frames(n) come on top of it.
    engine_->RunFrame();
}

void HeadlessGame::Quit() {
    // A run that has already ended, say by the Back key, is not asked to quit again.
    if (!engine_->running()) return;
    engine_->Quit();
    engine_->RunFrame();
}

void HeadlessGame::Restart(const std::string& scene) {
    Quit();
    // The engine must be gone before Make, which destroys the backend it refers to.
    driver_.reset();
    engine_.reset();
    Make();
    Start(scene);
}

void GameTest::SetUp() {
    folder_ = MakeTempFolder("game");
    game_ = std::make_unique<HeadlessGame>(folder_);
}

void GameTest::TearDown() {
    game_.reset();
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

}  // namespace testing_support
