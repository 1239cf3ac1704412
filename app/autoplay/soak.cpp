/*
 * Drives a bot through many launches of the game and checks the main save as it is written. The
 * storage's write observer runs SaveChecker and leaves the first complaint in broken, which the
 * main loop reads after each Step. When a player finishes or a relaunch is drawn, the loop stops
 * the run, starts another and rebinds the bot, whose pointers are stale in between. One generator
 * feeds the launch seeds, the bot's seed and the faults, so the order of draws is part of what a
 * seed replays.
 */
#include "app/autoplay/soak.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "app/autoplay/autoplay_bot.h"
#include "data/globals.h"
#include "data/save_data.h"
#include "data/util_controller.h"
#include "engine/services/save_storage.h"
#include "outreach/simulated_network.h"

namespace autoplay {

namespace {

constexpr const char* kSaveFile = "mySave.dat";

// What must hold for every save file the game writes.
class SaveChecker {
public:
    // A new player starts from nothing.
    void NewPlayer() { last_.reset(); }

    // Empty when the file and the record are sound.
    std::string Check(const std::string& bytes, const SaveData& inMemory) {
        std::string error;
        std::optional<SaveData> file = SaveDataFromFile(bytes, &error);
        if (!file) return "the save file does not parse: " + error;
        const SaveData& s = *file;
        if (s.lastStep < 0 || s.lastStep >= Globals::MAX_STEP)
            return "lastStep " + std::to_string(s.lastStep) + " is outside 0..4";
        if (s.nowStage < 1 || s.nowStage > Globals::MAX_STAGE)
            return "nowStage " + std::to_string(s.nowStage) + " is outside 1..100";
        if (!(s == inMemory)) return "the record in memory differs from the file";
        // Progress rules need an earlier save, so the first one of each player skips them.
        if (last_) {
            if (s.lastStage < last_->lastStage)
                return "lastStage went down from " + std::to_string(last_->lastStage) + " to " +
                       std::to_string(s.lastStage);
            // Both arrays are read at the same index, so they must be equally long; index 0 is
            // stage 1.
            for (size_t i = 0; i < s.stageArray.size(); ++i)
                if (last_->stageArray[i].clear && !s.stageArray[i].clear)
                    return "the clear flag of stage " + std::to_string(i + 1) +
                           " went from true to false";
        }
        last_ = s;
        return {};
    }

private:
    std::optional<SaveData> last_;
};

}  // namespace

SoakResult RunSoak(const SoakSettings& settings, const Launcher& launch,
                   const std::function<void(const std::string&)>& say) {
    SoakResult result;
    std::mt19937_64 rng(settings.seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    const std::string replay =
        " (replay: --autoplay --soak --seed " + std::to_string(settings.seed) + ")";

    ads::SimulatedNetwork::settings.fill = settings.adFill;
    SaveChecker checker;
    std::string broken;

    GameRun run;
    // Call stop first when a run exists: assigning over it would free the old backend before the
    // engine that uses it. The observer goes in before the first scene loads so that early saves
    // are checked too.
    auto start = [&] {
        run = launch(rng());
        run.engine->storage().SetWriteObserver([&](const std::string& identifier) {
            // The check runs in the storage, outside every scene: the record it compares is the
            // one the running service holds.
            const UtilController* util = UtilController::instance;
            if (identifier != kSaveFile || !broken.empty() || !util) return;
            ++result.savesChecked;
            auto bytes = run.engine->storage().Read(kSaveFile);
            broken = bytes ? checker.Check(*bytes, util->mySaveData)
                           : std::string("the save file cannot be read back");
        });
        run.engine->LoadScene("Start");
        run.engine->RunFrame();
    };
    // The extra frame lets the engine act on the quit. The parts are then released in reverse
    // order of building, as the driver refers to the engine and the engine to the backend.
    auto stop = [&](bool gracefully) {
        if (gracefully && run.engine->running()) {
            run.engine->Quit();
            run.engine->RunFrame();
        }
        run.driver.reset();
        run.engine.reset();
        run.backend.reset();
    };

    start();
    BotSettings botSettings;
    botSettings.accuracy = settings.accuracy;
    botSettings.seed = rng();
    botSettings.mischief = true;
    Bot bot(*run.engine, *run.driver, botSettings);

    int reported = 0;
    while (result.stages < settings.stages) {
        const Bot::State state = bot.Step();
        result.stages = bot.stagesCleared();
        if (!broken.empty()) {
            result.ok = false;
            result.failure = "invariant broken after " + std::to_string(result.stages) +
                             " stages: " + broken + replay;
            break;
        }
        if (!run.engine->fatalError().empty()) {
            result.ok = false;
            result.failure = "the game failed: " + run.engine->fatalError() + replay;
            break;
        }
        if (state == Bot::State::Stalled) {
            result.ok = false;
            result.failure =
                bot.stallReason() + " after " + std::to_string(result.stages) + " stages" + replay;
            break;
        }
        // Whole-number division prints once per block: with reportEvery at 100, 199 stages give 1
        // and 200 give 2. reportEvery must not be 0.
        if (result.stages / settings.reportEvery > reported) {
            reported = result.stages / settings.reportEvery;
            char line[128];
            std::snprintf(line, sizeof line,
                          "soak: %d/%d stages  %d players  %d relaunches  %ld saves checked",
                          result.stages, settings.stages, result.players, result.relaunches,
                          result.savesChecked);
            say(line);
        }
        if (result.stages >= settings.stages) break;
        if (state == Bot::State::Finished) {
            // The ending: the next player starts with no save file.
            const std::filesystem::path folder = run.engine->storage().folder();
            // The game quits before its files go, or a save written on quitting could reach the
            // next player. folder is a copy because the storage dies with the engine.
            stop(true);
            engine::SaveStorage(folder).DeleteRecords(UtilController::recordFiles);
            // Must come before start, which may already save: the new player's low stages would
            // look like lost progress.
            checker.NewPlayer();
            start();
            // Without this the new player's stages would fall at or below the finished player's
            // last one and go uncounted.
            bot.ResetProgressMemory();
            bot.Rebind(*run.engine, *run.driver);
            ++result.players;
        } else if (chance(1.0 / 5000)) {
            // A relaunch from the save file: half of them the way a player quits, half as if the
            // process had been killed.
            stop(chance(0.5));
            // The checker keeps its baseline here, so progress lost across a relaunch is caught.
            start();
            bot.Rebind(*run.engine, *run.driver);
            ++result.relaunches;
        } else if (chance(1.0 / 3000) && run.engine->running()) {
            ads::SimulatedNetwork::Current().FailNextLoad();
        }
    }
    // This last quit can still write a save, after the loop has looked at broken for the last
    // time. An earlier failure keeps its own message.
    stop(true);
    if (result.ok && !broken.empty()) {
        result.ok = false;
        result.failure = "invariant broken at the last quit: " + broken + replay;
    }
    return result;
}

}  // namespace autoplay
