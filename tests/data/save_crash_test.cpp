// Saves survive being killed: a child process saves records in a loop through the game's own save
// path (UtilController::savePrefs, the engine's save storage, fsync on) and is SIGKILLed at a
// random moment, 200 times. After every kill the save file must read back as exactly the record
// last saved or the one being saved, and the temporary files of killed saves must not pile up.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "data/save_data.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// Record k differs from record k - 1 in size and in many places, so a mix of the two never reads
// back as either.
SaveData Record(int k) {
    SaveData d;
    d.LastGameTime = "저장 " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '+');
    d.gold = k;
    d.exp = static_cast<float>(k) * 0.5f;
    d.nowStage = 1 + k % 100;
    d.lastStage = d.nowStage;
    d.bStageQuizData = true;
    for (int s = 0; s < Globals::MAX_STAGE; ++s) {
        d.stageArray[static_cast<size_t>(s)].getGold = k + s;
        d.stageArray[static_cast<size_t>(s)].clear = (k + s) % 2 == 0;
        for (int b = 0; b < Globals::MAX_STEP; ++b)
            d.stageArray[static_cast<size_t>(s)].quizIndexList[static_cast<size_t>(b)] =
                (k * 31 + s * 5 + b) % 1000;
    }
    return d;
}

// The child: saves records from `first` on, telling the parent each number once its save returned.
[[noreturn]] void SaveForever(const fs::path& folder, int first, int ackFd) {
    engine::HeadlessBackend backend;
    engine::EngineConfig config;
    config.dataFolder = folder;
    config.locale = "en_US";
    config.echoLog = false;
    engine::Engine engine(backend, config);
    engine::GameObject holder("UtilController");
    UtilController* util = holder.AddComponent<UtilController>();
    for (int k = first; k < first + 1000000; ++k) {
        util->mySaveData = Record(k);
        util->savePrefs();
        if (::write(ackFd, &k, sizeof k) != static_cast<ssize_t>(sizeof k) || ::getppid() == 1)
            break;
    }
    ::_exit(0);
}

std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(".mySave.dat.tmp-", 0) == 0)
            names.push_back(e.path().filename());
    return names;
}

// Kills and reaps the child when an assertion leaves the round early.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(CrashSafeSave, KilledSavesLeaveThePreviousOrTheNewRecord) {
    const fs::path folder = testing_support::MakeTempFolder("killed-saves");
    const fs::path file = folder / UtilController::identifier;
    std::mt19937 random(20261223);
    constexpr int kRounds = 200;
    int saved = 0;  // the record the file holds when the next child starts
    int damaged = 0, midWrite = 0;

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        Child guard;
        const pid_t child = guard.pid = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(folder, saved + 1, fds[1]);
        }
        ::close(fds[1]);

        // Kill only once the child is saving in its loop, at a random moment of that loop.
        pollfd p{fds[0], POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 10000), 1) << "round " << round << ": the child never saved";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        guard.pid = -1;
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the child ended before the kill";

        int acked = saved, k = 0;
        while (::read(fds[0], &k, sizeof k) == static_cast<ssize_t>(sizeof k)) acked = k;
        ::close(fds[0]);
        ASSERT_GT(acked, saved) << "round " << round;

        // The last save that returned, or the one the kill cut off: nothing else.
        const std::string bytes = ReadAll(file);
        auto record = SaveDataFromFile(bytes);
        int holds = -1;
        for (int candidate : {acked, acked + 1})
            if (record && *record == Record(candidate) &&
                bytes == SaveDataToFile(Record(candidate)))
                holds = candidate;
        if (holds < 0) {
            // Go on: the next child's first save makes the file whole again, and the count says
            // how often it happens.
            if (++damaged <= 3)
                ADD_FAILURE() << "round " << round << ": the file is neither record " << acked
                              << " nor " << acked + 1 << " (" << bytes.size() << " bytes, "
                              << (record ? "reads as another record" : "does not read") << ")";
            holds = acked;
        }
        saved = holds;

        // At most the killed child's own temporary file is left; the next run clears it. After a
        // finished save it holds the record before (the two names were swapped); anything else
        // means the kill landed inside a save.
        const auto temporaries = Temporaries(folder);
        ASSERT_LE(temporaries.size(), 1u) << "round " << round << ": temporary files pile up";
        if (!temporaries.empty()) {
            EXPECT_EQ(temporaries[0], ".mySave.dat.tmp-" + std::to_string(child))
                << "round " << round;
            if (holds > 0 && ReadAll(folder / temporaries[0]) != SaveDataToFile(Record(holds - 1)))
                ++midWrite;
        }
    }
    // Kills that found a temporary file landed inside a save; without them the test shows little.
    std::printf("crash-safe save: %d damaged in %d (%d kills inside a save)\n", damaged, kRounds,
                midWrite);
    EXPECT_EQ(damaged, 0);
    EXPECT_GT(midWrite, 0);

    // The next save in this process still goes through and clears what the last kill left: only
    // its own temporary file stays.
    {
        engine::HeadlessBackend backend;
        engine::EngineConfig config;
        config.dataFolder = folder;
        config.echoLog = false;
        engine::Engine engine(backend, config);
        engine::GameObject holder("UtilController");
        UtilController* util = holder.AddComponent<UtilController>();
        util->mySaveData = Record(saved + 1);
        util->savePrefs();
        EXPECT_EQ(ReadAll(file), SaveDataToFile(Record(saved + 1)));
        const auto left = Temporaries(folder);
        EXPECT_TRUE(left.empty() || (left.size() == 1 && left[0] == ".mySave.dat.tmp-" + std::to_string(::getpid())))
            << left.size() << " temporary files, the first " << left[0];
    }
    fs::remove_all(folder);
}

}  // namespace
