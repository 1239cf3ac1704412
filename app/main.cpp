// choseong-quiz: the command line, the backend, the frame loop.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "app/game_setup.h"
#include "app/options.h"
#include "engine/core/driver.h"
#include "engine/headless/headless_backend.h"
#include "outreach/simulated_network.h"
#include "tools/autoplay/autoplay_bot.h"
#include "tools/autoplay/soak.h"
#ifdef CHOSEONG_HAVE_SDL
#include "engine/sdl/sdl_backend.h"
#endif

#ifndef CHOSEONG_SOURCE_RESOURCES
#define CHOSEONG_SOURCE_RESOURCES "resources"
#endif
#ifndef CHOSEONG_GENERATED_RESOURCES
#define CHOSEONG_GENERATED_RESOURCES "generated"
#endif

namespace fs = std::filesystem;

static int Fail(const std::string& line) {
    std::fprintf(stderr, "choseong-quiz: %s\n", line.c_str());
    return 1;
}

// Bot runs play in a throwaway data folder unless --data-dir names one, so a player's own save
// is never touched. What is thrown away at exit needs no flush to disk.
class ScratchFolder {
public:
    ScratchFolder(bool wanted, const std::string& tag) {
        if (!wanted) return;
        std::error_code ec;
        path_ = fs::temp_directory_path() / ("choseong-" + tag + "-" + std::to_string(std::random_device{}()));
        fs::create_directories(path_, ec);
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Points the run at the folder, if there is one.
    void Use(engine::EngineConfig& config) const {
        if (!path_.empty()) config.dataFolder = path_;
    }
    void Use(engine::Engine& engine) const {
        if (!path_.empty()) engine.storage().SetSync(false);
    }

private:
    fs::path path_;
};

// --autoplay --soak: many seeded stages headless with faults mixed in, relaunching the game from
// its save file now and then.
static int Soak(const Options& opt, engine::EngineConfig config) {
    ScratchFolder scratch(opt.dataDir.empty(), "soak");
    scratch.Use(config);
    config.echoLog = false;
    ads::SimulatedNetwork::settings.threaded = false;

    autoplay::SoakSettings settings;
    settings.stages = opt.stages > 0 ? opt.stages : 2000;
    settings.seed = opt.seed;
    settings.accuracy = opt.autoplayAccuracy;
    if (opt.adFillGiven) settings.adFill = opt.adFill;
    auto launch = [&](uint64_t seed) {
        autoplay::GameRun run;
        run.backend = std::make_unique<engine::HeadlessBackend>();
        engine::EngineConfig c = config;
        c.seed = seed;
        run.engine = std::make_unique<engine::Engine>(*run.backend, c);
        scratch.Use(*run.engine);
        RegisterGame(engine::Registry::Global());
        InstallSceneLoader(*run.engine, engine::Registry::Global());
        run.driver = std::make_unique<engine::Driver>(*run.engine);
        return run;
    };
    auto say = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    const autoplay::SoakResult r = autoplay::RunSoak(settings, launch, say);
    if (!r.ok) return Fail(r.failure);
    std::printf("soak passed: %d stages, %d players, %d relaunches, %ld saves checked, no invariant broken (seed %llu)\n",
                r.stages, r.players, r.relaunches, r.savesChecked, opt.seed);
    return 0;
}

int main(int argc, char** argv) {
    Options opt;
    if (auto error = ParseOptions(argc, argv, opt)) return Fail(*error);
    if (opt.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    fs::path resources = opt.resources.empty() ? fs::path(CHOSEONG_SOURCE_RESOURCES) : fs::path(opt.resources);
    std::error_code ec;
    if (!fs::is_directory(resources, ec))
        return Fail("resources folder " + resources.string() + " not found (use --resources DIR)");

    std::string script;
    if (!opt.script.empty()) {
        std::ifstream in(opt.script);
        if (!in) return Fail("cannot read script " + opt.script);
        std::stringstream ss;
        ss << in.rdbuf();
        script = ss.str();
    }

    engine::EngineConfig config;
    config.resourceRoots = {resources};
    // Generated clips live beside the build; a packaged install keeps them under resources/.
    if (fs::is_directory(CHOSEONG_GENERATED_RESOURCES, ec)) config.resourceRoots.push_back(CHOSEONG_GENERATED_RESOURCES);
    config.dataFolder = opt.dataDir.empty() ? engine::DefaultDataFolder("choseong-quiz") : fs::path(opt.dataDir);
    config.seed = opt.seed;
    config.locale = opt.locale;

    ads::SimulatedNetwork::settings.fill = opt.adFill;
    ads::SimulatedNetwork::settings.latency = opt.adLatency;
    // A window runs in real time, so ad loads wait on a worker thread; headless runs count the
    // latency in game time and replay exactly.
    ads::SimulatedNetwork::settings.threaded = !opt.headless;

    if (opt.soak) return Soak(opt, config);

    ScratchFolder scratch(opt.autoplay && opt.dataDir.empty(), "autoplay");
    scratch.Use(config);

    std::unique_ptr<engine::Backend> backend;
#ifdef CHOSEONG_HAVE_SDL
    if (!opt.headless) {
        std::string error;
        backend = engine::MakeSdlBackend(opt.font, error);
        if (!backend) return Fail(error);
    }
#else
    if (!opt.headless) std::fprintf(stderr, "choseong-quiz: built without a window; running headless\n");
#endif
    if (!backend) backend = std::make_unique<engine::HeadlessBackend>();

    engine::Engine engine(*backend, config);
    scratch.Use(engine);
    engine::Registry& registry = engine::Registry::Global();
    RegisterGame(registry);
    InstallSceneLoader(engine, registry);
    engine.LoadScene(opt.scene);

    engine::Driver driver(engine);
    auto screenshot = [&](const std::string& file) { return backend->Screenshot(file); };
    int status = 0;
    if (opt.autoplay) {
        autoplay::BotSettings settings;
        settings.accuracy = opt.autoplayAccuracy;
        settings.stages = opt.stages;
        settings.seed = opt.seed;
        autoplay::Bot bot(engine, driver, settings);
        bot.onStageCleared = [](const autoplay::Progress& p) {
            std::printf("%s\n", autoplay::ProgressLine(p).c_str());
            std::fflush(stdout);
        };
        if (bot.Run() == autoplay::Bot::State::Stalled) {
            std::fprintf(stderr, "choseong-quiz: %s\n", bot.stallReason().c_str());
            status = 1;
        }
        engine.Quit();
        engine.RunFrame();
    } else if (!script.empty()) {
        driver.Frames(1);
        std::string error;
        if (engine.running() && !driver.RunScript(script, error, screenshot)) {
            std::fprintf(stderr, "choseong-quiz: %s\n", error.c_str());
            status = 1;
        }
        engine.Quit();
        engine.RunFrame();
    } else if (opt.frames >= 0) {
        driver.Frames(opt.frames);
        if (!opt.screenshot.empty() && engine.running() && !backend->Screenshot(opt.screenshot)) {
            std::fprintf(stderr, "choseong-quiz: this backend cannot take a screenshot\n");
            status = 1;
        }
        engine.Quit();
        engine.RunFrame();
    } else {
        while (engine.running()) engine.RunFrame();
    }
    // The engine's log has already put the fatal error on stderr, as its one line.
    if (!engine.fatalError().empty()) return 1;
    return status;
}
