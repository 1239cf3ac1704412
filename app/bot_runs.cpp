/*
 * Runs the bot for the command line, either once on an engine already set up or as a soak that
 * builds a fresh headless game for each launch. Soak checks a named data folder first, then gives
 * RunSoak a launcher and a printer. Progress goes to stdout and failures to stderr, and the result
 * comes back as exit status 0 or 1. A ScratchFolder has to outlive the engines that save into it,
 * because its destructor deletes the folder.
 */
#include "app/bot_runs.h"

#include <cstdio>
#include <memory>
#include <random>

#include "app/autoplay/autoplay_bot.h"
#include "app/autoplay/soak.h"
#include "app/game_setup.h"
#include "data/util_controller.h"
#include "engine/headless/headless_backend.h"
#include "engine/services/folder_lock.h"
#include "engine/services/log.h"
#include "outreach/simulated_network.h"

// An unwanted folder leaves path_ empty, which makes Use and the destructor do nothing. The random
// number keeps runs at the same time apart.
ScratchFolder::ScratchFolder(bool wanted, const std::string& tag) {
    if (!wanted) return;
    std::error_code ec;
    path_ = std::filesystem::temp_directory_path() /
            ("choseong-" + tag + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_, ec);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

int Autoplay(const Options& opt, engine::Engine& engine, engine::Driver& driver) {
    autoplay::BotSettings settings;
    settings.accuracy = opt.autoplayAccuracy;
    settings.stages = opt.stages;
    settings.seed = opt.seed;
    autoplay::Bot bot(engine, driver, settings);
    bot.onStageCleared = [](const autoplay::Progress& p) {
        std::printf("%s\n", autoplay::ProgressLine(p).c_str());
        // Flushed per line so that progress shows at once through a pipe.
        std::fflush(stdout);
    };
    if (bot.Run() != autoplay::Bot::State::Stalled) return 0;
    std::fprintf(stderr, "choseong-quiz: %s\n", bot.stallReason().c_str());
    return 1;
}

// --autoplay --soak: many seeded stages headless with faults mixed in, relaunching the game from
// its save file now and then.
// A soak deletes the game's files whenever a player reaches the ending, so a named folder may hold
// nothing else: the game's records, what it set aside or left half-written, and its lock.
static std::string ForeignFile(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // For a record mySave.dat, the names mySave.dat, mySave.dat.old and .mySave.dat.tmp-1
        // pass, while mySave.data is refused because the dot is part of the prefix.
        bool own = name == engine::FolderLock::kFileName;
        for (const std::string& record : UtilController::recordFiles)
            own = own || name == record || name.rfind(record + ".", 0) == 0 ||
                  name.rfind("." + record + ".tmp-", 0) == 0;
        if (!own) return name;
    }
    return {};
}

int Soak(const Options& opt, engine::EngineConfig config) {
    if (!opt.dataDir.empty()) {
        if (const std::string name = ForeignFile(config.dataFolder); !name.empty()) {
            std::fprintf(stderr,
                         "choseong-quiz: --data-dir %s holds %s, which is not the game's; a soak "
                         "deletes the game's files as it plays, so it runs only in a folder that "
                         "holds nothing else\n",
                         engine::EscapeInvalidUtf8(opt.dataDir).c_str(),
                         engine::EscapeInvalidUtf8(name).c_str());
            return 1;
        }
    }
    ScratchFolder scratch(opt.dataDir.empty(), "soak");
    scratch.Use(config);
    config.echoLog = false;
    // main derives this from --headless, but a soak is headless in any case and replays only if ad
    // latency is counted in game time.
    ads::SimulatedNetwork::settings.threaded = false;

    autoplay::SoakSettings settings;
    // Without a positive stage count this falls back to 2000, as a soak does not end with one
    // play-through.
    settings.stages = opt.stages > 0 ? opt.stages : 2000;
    settings.seed = opt.seed;
    settings.accuracy = opt.autoplayAccuracy;
    // RunSoak overwrites the network's fill with this value, so without the option the soak's own
    // 0.7 applies, not opt.adFill.
    if (opt.adFillGiven) settings.adFill = opt.adFill;
    auto launch = [&](uint64_t seed) {
        autoplay::GameRun run;
        // Held by pointer, the backend keeps its address when the GameRun is moved, so the
        // engine's reference stays good.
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
    if (!r.ok) {
        std::fprintf(stderr, "choseong-quiz: %s\n", r.failure.c_str());
        return 1;
    }
    std::printf(
        "soak passed: %d stages, %d players, %d relaunches, %ld saves checked, no invariant broken "
        "(seed %llu)\n",
        r.stages, r.players, r.relaunches, r.savesChecked, opt.seed);
    return 0;
}
