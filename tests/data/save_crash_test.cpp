// Saves survive being killed: a child process saves records in a loop through the game's own save
// path (UtilController::savePrefs, the engine's save storage, fsync on) and is SIGKILLed at a
// random moment, 200 times. After every kill the save file must read back as exactly the record
// last saved or the one being saved, and the temporary files of killed saves must not pile up.
// Each round a second copy starts on the same folder while the first saves and is killed too: it
// must be refused by the folder's lock and never write.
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
#include "engine/services/folder_lock.h"
#include "tests/data/save_records.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using save_records::ReadAll;
using save_records::Record;

// The child: saves records from `first` on, telling the parent each number once its save returned.
// A copy that finds the folder locked exits with this status, as the game refuses to start.
constexpr int kRefused = 3;

[[noreturn]] void SaveForever(const fs::path& folder, int first, int ackFd) {
    engine::FolderLock lock;
    if (lock.Take(folder) != engine::FolderLock::Result::Taken) ::_exit(kRefused);
    save_records::Saver saver(folder);
    UtilController* util = saver.util;
    for (int k = first; k < first + 1000000; ++k) {
        util->mySaveData = Record(k);
        util->savePrefs();
        if (::write(ackFd, &k, sizeof k) != static_cast<ssize_t>(sizeof k) || ::getppid() == 1)
            break;
    }
    ::_exit(0);
}

pid_t StartSaving(const fs::path& folder, int first, int fds[2]) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        SaveForever(folder, first, fds[1]);
    }
    ::close(fds[1]);
    return child;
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

TEST(CrashSafeSave, KilledSavesLeaveThePreviousOrTheNewRecord) {
    const fs::path folder = testing_support::MakeTempFolder("killed-saves");
    const fs::path file = folder / UtilController::identifier;
    std::mt19937 random(20261223);
    constexpr int kRounds = 200;
    int saved = 0;  // the record the file holds when the next child starts
    int damaged = 0, midWrite = 0, refused = 0;

    for (int round = 0; round < kRounds; ++round) {
        int fds[2], secondFds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(::pipe(secondFds), 0);
        Child guard, secondGuard;
        const pid_t child = guard.pid = StartSaving(folder, saved + 1, fds);
        ASSERT_GE(child, 0);

        // Kill only once the child is saving in its loop, at a random moment of that loop; the
        // second copy starts meanwhile and is killed at its own random moment, if it still runs.
        pollfd p{fds[0], POLLIN, 0};
        ASSERT_EQ(::poll(&p, 1, 10000), 1) << "round " << round << ": the child never saved";
        // (The second is killed first: once the first is gone the folder is free, and a copy
        // started then may rightly take it.)
        const pid_t second = secondGuard.pid = StartSaving(folder, 10000000, secondFds);
        ASSERT_GE(second, 0);
        const auto firstKill = std::chrono::microseconds(random() % 20000);
        const auto secondKill = std::chrono::microseconds(random() % (firstKill.count() + 1));
        std::this_thread::sleep_for(secondKill);
        ::kill(second, SIGKILL);
        std::this_thread::sleep_for(firstKill - secondKill);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        guard.pid = -1;
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the child ended before the kill";
        int secondStatus = 0;
        ASSERT_EQ(::waitpid(second, &secondStatus, 0), second);
        secondGuard.pid = -1;
        if (WIFEXITED(secondStatus)) {
            EXPECT_EQ(WEXITSTATUS(secondStatus), kRefused) << "round " << round;
            ++refused;
        }
        int secondSaved = 0;
        EXPECT_NE(::read(secondFds[0], &secondSaved, sizeof secondSaved),
                  static_cast<ssize_t>(sizeof secondSaved))
            << "round " << round << ": the second copy saved";
        ::close(secondFds[0]);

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

        // At most the killed child's own temporary file is left, and only when the kill landed
        // inside a save; the next run clears it.
        const auto temporaries = Temporaries(folder);
        ASSERT_LE(temporaries.size(), 1u) << "round " << round << ": temporary files pile up";
        if (!temporaries.empty()) {
            EXPECT_EQ(temporaries[0].rfind(".mySave.dat.tmp-" + std::to_string(child) + "-", 0), 0u)
                << "round " << round << ": " << temporaries[0];
            ++midWrite;
        }
    }
    // Kills that found a temporary file landed inside a save; without them the test shows little.
    std::printf(
        "crash-safe save: %d damaged in %d (%d kills inside a save, %d second copies refused)\n",
        damaged, kRounds, midWrite, refused);
    EXPECT_EQ(damaged, 0);
    EXPECT_GT(midWrite, 0);
    EXPECT_GT(refused, 0);

    // The next save in this process still goes through and clears what the last kill left: only
    // its own temporary file stays.
    {
        save_records::Saver saver(folder);
        UtilController* util = saver.util;
        util->mySaveData = Record(saved + 1);
        util->savePrefs();
        EXPECT_EQ(ReadAll(file), SaveDataToFile(Record(saved + 1)));
        const auto left = Temporaries(folder);
        EXPECT_TRUE(left.empty()) << left.size() << " temporary files, the first " << left[0];
    }
    fs::remove_all(folder);
}

}  // namespace
