// Starting the built game in ways a shell or a second window may: bad command-line values, closed
// standard streams, and a second copy on a data folder already in use.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "data/save_data.h"
#include "engine/services/folder_lock.h"
#include "tests/e2e/run_game.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

class Launch : public ::testing::Test {
protected:
    void SetUp() override { folder_ = testing_support::MakeTempFolder("launch"); }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(Launch, ValuesOutOfRangeOrNotNumbersAreNamedAndRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "2147483648"},
        {"--frames", "4294967296"},
        {"--frames", "-1"},
        {"--frames", "12x"},
        {"--stages", "4294967296"},
        {"--stages", "0"},
        {"--seed", "99999999999999999999"},
        {"--autoplay-accuracy", "nan"},
        {"--autoplay-accuracy", "1.5"},
        {"--ad-fill", "nan"},
        {"--ad-fill", "-0.1"},
        {"--ad-latency", "inf"},
        {"--ad-latency", "1e40"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        std::vector<std::string> all = {"--data-dir", (folder_ / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        const e2e::GameRun run = e2e::RunGame(folder_ / "out.txt", all);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_TRUE(run.HasLine({"choseong-quiz: " + args[0] + " " + args[1] + ": "}))
            << run.output;
    }
    // The largest values still run.
    const e2e::GameRun run =
        e2e::RunGame(folder_ / "out.txt",
                     {"--data-dir", (folder_ / "data").string(), "--frames", "3", "--ad-fill", "1",
                      "--ad-latency", "3600", "--seed", "9223372036854775807"});
    EXPECT_EQ(run.code, 0) << run.output;
}

// With stderr closed, the game's first file (the data folder's lock) would take descriptor 2 and
// its log lines would be written into it.
TEST_F(Launch, ClosedStandardStreamsTakeNoFileOfTheGame) {
    const fs::path data = folder_ / "data";
    const e2e::GameRun run = e2e::RunGame(
        folder_ / "out.txt", {"--data-dir", data.string(), "--scene", "Main", "--frames", "5"}, {},
        "< /dev/null > '" + (folder_ / "out.txt").string() + "' 2>&-");
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.code, 0);
    for (auto& e : fs::directory_iterator(data)) {
        const std::string bytes = e2e::ReadAll(e.path());
        EXPECT_EQ(bytes.find("no save file"), std::string::npos)
            << e.path().filename() << " holds a log line";
    }
    EXPECT_TRUE(SaveDataFromFile(e2e::ReadAll(data / "mySave.dat")));
}

TEST_F(Launch, ASecondCopyOnTheSameDataFolderIsRefused) {
    const fs::path data = folder_ / "data";
    // The first copy plays until it is stopped.
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(CHOSEONG_GAME_BINARY, CHOSEONG_GAME_BINARY, "--headless", "--data-dir",
                data.c_str(), "--scene", "Main", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait until it holds the folder's lock.
    bool held = false;
    for (int i = 0; i < 1000 && !held; ++i) {
        engine::FolderLock probe;
        held =
            fs::exists(data / "mySave.dat") && probe.Take(data) == engine::FolderLock::Result::Busy;
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(held) << "the first copy never took the lock";
    const std::string before = e2e::ReadAll(data / "mySave.dat");
    const e2e::GameRun second = e2e::RunGame(
        folder_ / "out.txt", {"--data-dir", data.string(), "--scene", "Main", "--frames", "5"});
    // A soak or a bot run on that folder is a second copy too.
    const e2e::GameRun soak =
        e2e::RunGame(folder_ / "soak.txt",
                     {"--data-dir", data.string(), "--autoplay", "--soak", "--stages", "1"});
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_EQ(soak.code, 1) << soak.output;
    EXPECT_TRUE(soak.HasLine({"the game is already running with this data folder"})) << soak.output;
    EXPECT_EQ(second.code, 1) << second.output;
    EXPECT_TRUE(
        second.HasLine({"choseong-quiz: the game is already running with this data folder"}))
        << second.output;
    EXPECT_EQ(e2e::ReadAll(data / "mySave.dat"), before) << "the refused copy saved";
    // Once the first copy is gone, the folder is free again.
    EXPECT_EQ(
        e2e::RunGame(folder_ / "out.txt", {"--data-dir", data.string(), "--frames", "2"}).code, 0);
}

}  // namespace
