// The built game under what an unlucky or a hostile player may do to it: memory limits, broken
// locales, clocks out of range, records from other builds or with wrong types, kills between the
// daily set's two files, full disks and bad command-line values. Faults come from the injector
// preloaded into the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "daily/calendar.h"
#include "daily/daily_record.h"
#include "data/save_data.h"
#include "tests/e2e/run_game.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

using e2e::WriteAll;

// Builds the environment for a run with faults: the injector's library first, then the settings
// that tell it what to fail. The list is taken by value, so the caller's own stays as it was and
// can be used again.
std::vector<std::string> Injected(std::vector<std::string> faults) {
    faults.insert(faults.begin(), std::string("LD_PRELOAD=") + CHOSEONG_OPEN_FAULT);
    // AddressSanitizer's runtime stops a program when another library is loaded ahead of it, which
    // is what LD_PRELOAD brings about. This setting turns that check off, and a build without the
    // sanitiser ignores it.
    faults.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    return faults;
}

// Counts occurrences of the fragment, so two on one line count as two. The tests use it to tell a
// message printed once from one repeated at each failure.
int Lines(const std::string& output, const std::string& fragment) {
    int n = 0;
    for (size_t at = output.find(fragment); at != std::string::npos;
         at = output.find(fragment, at + 1))
        ++n;
    return n;
}

// A player with 41 stages cleared, at level 7.
SaveData Progress() {
    SaveData d;
    // The tests below rely on these values: some search the written file for texts such as
    // "level":7 and "nowStage":42, others compare with 7, 12.5 or 41 after a run.
    d.level = 7;
    d.exp = 12.5f;
    d.nowStage = 42;
    d.lastStage = 42;
    d.bStageQuizData = true;
    for (int s = 0; s < Globals::MAX_STAGE; ++s) {
        // Gives every slot a number of its own: stage 0 starts at 0, stage 1 at MAX_STEP, and so
        // on without a gap.
        for (int b = 0; b < Globals::MAX_STEP; ++b)
            d.stageArray[static_cast<size_t>(s)].quizIndexList[static_cast<size_t>(b)] =
                s * Globals::MAX_STEP + b;
        // Indices 0 to 40 are cleared, which makes 41 stages and agrees with stage 42 as the
        // current one when counted from 1.
        d.stageArray[static_cast<size_t>(s)].clear = s < 41;
    }
    return d;
}

// A single number that shows whether progress survived. For the save made by Progress it is 41.
int Cleared(const SaveData& d) {
    int n = 0;
    for (const Stage& s : d.stageArray) n += s.clear;
    return n;
}

// Scripts, notes and output lie directly in the root folder, and the game's records in data/ below
// it. Fresh can therefore empty the records between cases without losing the scripts. SetUp does
// not create data/, so each test calls Fresh before its first run.
class HostileRuns : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing_support::MakeTempFolder("hostile");
        std::string script;
        // One round for each of the five puzzles in a day's set. Every round taps the same four
        // tiles without looking at the puzzle, so the script plays through to the end and does not
        // aim at right answers.
        for (int k = 0; k < 5; ++k) {
            for (int t = 0; t < 4; ++t)
                script += "tap-path Canvas/PlayPanel/Tile0" + std::to_string(t) + "\n";
            script += "wait 3\n";
        }
        WriteAll(root_ / "daily.script", script);
    }
    void TearDown() override { fs::remove_all(root_); }
    // Starts a case with no records at all. Leaving it out between two runs is deliberate where
    // the second has to read what the first one wrote.
    void Fresh() {
        fs::remove_all(data());
        fs::create_directories(data());
    }
    fs::path data() const { return root_ / "data"; }
    // Runs the game on data() with the same seed each time. The caller's options follow the fixed
    // ones, and `env` carries the extra environment, usually from Injected.
    e2e::GameRun Run(const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {}) {
        std::vector<std::string> all = {"--data-dir", data().string(), "--seed", "4"};
        all.insert(all.end(), args.begin(), args.end());
        return e2e::RunGame(root_ / "out.txt", all, env);
    }
    // Plays a daily set from start to end. With an empty date the option is left out and the game
    // takes the day from its clock, which the clock faults need. `extra` is appended behind the
    // last tap, so its expectations are checked once the set has been played.
    e2e::GameRun PlayTheDay(const std::string& date, const std::vector<std::string>& env = {},
                            const std::string& extra = "") {
        // Written to a second file, so that daily.script stays as SetUp made it for later calls.
        if (!extra.empty())
            WriteAll(root_ / "day.script", e2e::ReadAll(root_ / "daily.script") + extra);
        std::vector<std::string> args = {
            "--scene", "Daily", "--script",
            (root_ / (extra.empty() ? "daily.script" : "day.script")).string()};
        if (!date.empty()) args.insert(args.end(), {"--date", date});
        return Run(args, env);
    }
    // Reads the file anew at each call and so shows what the latest run left. The result is empty
    // when the contents cannot be read as a save, hence the checks before it is dereferenced.
    std::optional<SaveData> Save() const {
        return SaveDataFromFile(e2e::ReadAll(data() / "mySave.dat"));
    }
    fs::path root_;
};

TEST_F(HostileRuns, RunningOutOfMemoryNeverDestroysProgressNorAborts) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitiser needs more address space than the limits allow";
#endif
    // Six megabytes of a save whose stage list holds two million entries.
    std::string huge = SaveDataToFile(Progress());
    // 14 is the length of the searched text, so the blanks go right behind the opening bracket.
    // Making all the room in one insertion moves the rest of the file once instead of two million
    // times.
    huge.insert(huge.find("\"stageArray\":[") + 14, std::string(2'000'000 * 3, ' '));
    // Every entry takes exactly three characters, so each replacement fits its place and nothing
    // shifts. The comma of the last one stands before the first real stage, which keeps the list
    // valid.
    for (size_t at = huge.find("\"stageArray\":[") + 14, k = 0; k < 2'000'000; ++k, at += 3)
        huge.replace(at, 3, "{},");
    // Just above what a start needs (the libraries alone map most of it): a record built in full
    // from the huge save would not fit.
    const long limit = 110l << 20;
    // 110 << 20 is 115343360, which is 110 MiB.
    const struct {
        const char* name;
        std::string save;
    } cases[] = {
        {"a save of two million stages", huge},
        {"a whole save", SaveDataToFile(Progress())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        WriteAll(data() / "mySave.dat", c.save);
        const e2e::GameRun run = Run({"--scene", "Main", "--frames", "5"},
                                     Injected({"CHOSEONG_FAULT_MEMORY=" + std::to_string(limit)}));
        // Running out of memory may end the run early, but it has to end by exiting. The exit code
        // is left open here, since the smaller save may well fit.
        ASSERT_TRUE(run.exited) << "ended by a signal: " << run.output;
        // Out of memory anywhere is one line and exit 1, never an abort.
        if (run.code != 0) {
            EXPECT_TRUE(run.HasLine({"choseong-quiz: out of memory"})) << run.output;
        }
        // Whatever happened, the progress is on disk as it was: under its name or set aside.
        std::vector<fs::path> kept = e2e::FilesStarting(data(), "mySave.dat.unreadable-");
        // The file under its usual name is looked at together with the copies set aside, because
        // either may be the one that holds the progress.
        kept.push_back(data() / "mySave.dat");
        bool whole = false;
        for (const fs::path& p : kept) {
            const std::string bytes = e2e::ReadAll(p);
            // Either the bytes are those written before the run, or the game has saved again and
            // the file still reads as 41 cleared stages. The first call guards the second, which
            // dereferences the result.
            whole = whole || bytes == c.save ||
                    (SaveDataFromFile(bytes) && Cleared(*SaveDataFromFile(bytes)) == 41);
        }
        EXPECT_TRUE(whole) << run.output;
    }
}

TEST_F(HostileRuns, CommandLineValuesThatCannotWorkAreRefusedNamingTheFlag) {
    Fresh();
    // Serves as a file given where a folder is needed. Its contents are compared at the end to
    // show that the refused runs did not write over it.
    WriteAll(root_ / "notes.txt", "mine");
    const struct {
        std::vector<std::string> args;
        // The message without the program's name, which the check below puts in front.
        std::string line;
    } cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--script", ""}, "--script needs a file"},
        {{"--resources", ""}, "--resources needs a folder"},
        {{"--screenshot", ""}, "--screenshot needs a file"},
        {{"--script", root_.string()}, "--script " + root_.string() + ": not a file"},
        {{"--data-dir", (root_ / "notes.txt").string()},
         "--data-dir " + (root_ / "notes.txt").string() + ": not a folder"},
        {{"--data-dir", "/dev/null"}, "--data-dir /dev/null: not a folder"},
        {{"--data-dir", "/proc"}, "--data-dir /proc: a folder of the kernel's"},
        {{"--data-dir", "/sys/kernel/choseong"},
         "--data-dir /sys/kernel/choseong: a folder of the kernel's"},
        {{"--locale", "abcdefghijklmnopqrstuvwxyz"},
         "--locale abcdefghijklmnopqrstuvwxyz: not a locale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Ends the run after two frames should the game accept a value it ought to refuse, so the
        // case fails on its exit code instead of waiting.
        std::vector<std::string> args = {"--frames", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The last --data-dir given is the one taken.
        const e2e::GameRun run = e2e::RunGame(root_ / "out.txt", [&] {
            // Given first so that cases about other flags still run on the test's folder. A case
            // with its own --data-dir comes later and replaces it.
            std::vector<std::string> all = {"--data-dir", data().string()};
            all.insert(all.end(), args.begin(), args.end());
            return all;
        }());
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_TRUE(run.HasLine({"choseong-quiz: " + c.line})) << run.output;
    }
    EXPECT_EQ(e2e::ReadAll(root_ / "notes.txt"), "mine");
    // An empty script is a script with nothing to do: the run quits at once.
    WriteAll(root_ / "empty.script", "");
    const e2e::GameRun empty = Run({"--script", (root_ / "empty.script").string()});
    EXPECT_TRUE(empty.exited);
    EXPECT_EQ(empty.code, 0) << empty.output;
}

TEST_F(HostileRuns, ALocaleTheSystemDoesNotKnowFallsBackInsteadOfCrashing) {
    for (const char* env :
         {"LC_ALL=abcdefghijklmnopqrstuvwxyz", "LANG=zz_ZZ.UTF-8", "LC_ALL=ko_KR"}) {
        SCOPED_TRACE(env);
        Fresh();
        // The variable goes in without the injector, as the C library reads it by itself.
        const e2e::GameRun run = Run({"--scene", "Main", "--frames", "5"}, {env});
        ASSERT_TRUE(run.exited) << run.output;
        EXPECT_EQ(run.code, 0) << run.output;
        // Exiting with 0 is not enough: the run must also have written a save that reads back,
        // with its time filled in.
        ASSERT_TRUE(Save()) << run.output;
        EXPECT_FALSE(Save()->LastGameTime.empty());
    }
}

TEST_F(HostileRuns, WhatTheGameWritesItReadsBack) {
    // Clocks that name a day the record cannot hold as it stands: the day played is kept as the
    // nearest one it can, and the next start reads the record.
    const struct {
        const char* name;
        std::vector<std::string> env;
        // The day the record must hold. With TZ=EST5, five hours behind UTC, clock value 0 is
        // still the evening of 1969-12-31, so the nearest day that can be kept is 1970-01-01. A
        // clock in the year 12027 is held at 9999-12-31.
        std::string day;
    } clocks[] = {
        {"just before 1970 in the local zone", {"TZ=EST5", "CHOSEONG_FAULT_CLOCK=0"}, "1970-01-01"},
        {"long before 1970", {"TZ=UTC", "CHOSEONG_FAULT_CLOCK=-2000000000"}, "1970-01-01"},
        {"the year 12027", {"TZ=UTC", "CHOSEONG_FAULT_CLOCK=317369000000"}, "9999-12-31"},
    };
    for (const auto& c : clocks) {
        SCOPED_TRACE(c.name);
        Fresh();
        std::vector<std::string> env = Injected(c.env);
        ASSERT_EQ(PlayTheDay("", env).code, 0);
        // The second run uses the same clock and the folder as the first one left it. It must not
        // complain about daily.json or set it aside, which shows that the day written was one the
        // game accepts.
        const e2e::GameRun again = PlayTheDay("", env);
        EXPECT_EQ(again.code, 0) << again.output;
        EXPECT_FALSE(again.HasLine({"daily.json"})) << again.output;
        EXPECT_TRUE(e2e::FilesStarting(data(), "daily.json.unreadable-").empty());
        const auto record = daily::Record::FromJson(e2e::ReadAll(data() / "daily.json"));
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->Find(*daily::ParseDate(c.day))) << e2e::ReadAll(data() / "daily.json");
    }
    // The number tokens earlier builds wrote for floats out of range.
    const struct {
        const char* token;
        // What the token has to become: the largest float for positive infinity, and 0 for
        // negative infinity and for NaN.
        float exp;
    } tokens[] = {{"Infinity", FLT_MAX}, {"-Infinity", 0}, {"NaN", 0}};
    for (const auto& t : tokens) {
        SCOPED_TRACE(t.token);
        Fresh();
        std::string bytes = SaveDataToFile(Progress());
        // 6 is the length of the searched text, so `at` is where the number starts, and the next
        // comma ends it. For 12.5 that replaces four characters. It relies on another member
        // following "exp" in the file.
        const size_t at = bytes.find("\"exp\":") + 6;
        bytes.replace(at, bytes.find(',', at) - at, t.token);
        WriteAll(data() / "mySave.dat", bytes);
        const e2e::GameRun run = Run({"--scene", "Main", "--frames", "5"});
        EXPECT_EQ(run.code, 0) << run.output;
        // One odd number must not cost the player the file: it is read in place, and the level and
        // the cleared stages come through unchanged.
        EXPECT_TRUE(e2e::FilesStarting(data(), "mySave.dat.unreadable-").empty()) << run.output;
        ASSERT_TRUE(Save());
        EXPECT_EQ(Save()->level, 7);
        EXPECT_EQ(Cleared(*Save()), 41);
        EXPECT_EQ(Save()->exp, t.exp);
    }
}

TEST_F(HostileRuns, AFieldOfTheWrongTypeIsNamedAndTheFileKeptAsItWasRead) {
    const std::string whole = SaveDataToFile(Progress());
    // Returns a copy of the good save with the first occurrence of `from` replaced. The text must
    // be there, since replacing at npos throws.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string bytes = whole;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    // The first case swaps the whole list for an empty object. It cuts from "stageArray" to the
    // closing bracket before "version", so those two members must stay neighbours in the written
    // file.
    const struct {
        const char* name;
        std::string bytes;
        // The rest of the line after the file's name: which field was wrong, what it held and, for
        // single values, what was kept instead.
        std::string note;
    } cases[] = {
        {"stages as an object",
         with(whole.substr(whole.find("\"stageArray\":["),
                           whole.find("],\"version\"") + 1 - whole.find("\"stageArray\":[")),
              "\"stageArray\":{}"),
         "\"stageArray\" {} is not a list of stages"},
        {"the level as a text", with("\"level\":7", "\"level\":\"7\""),
         "\"level\" \"7\" is not a whole number; kept 1"},
        {"a stage number with a fraction", with("\"nowStage\":42", "\"nowStage\":7.5"),
         "\"nowStage\" 7.5 is not a whole number; kept 1"},
        {"a clear flag as a number", with("{\"clear\":true", "{\"clear\":1"),
         "\"stageArray/0/clear\" 1 is not true or false; kept false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        WriteAll(data() / "mySave.dat", c.bytes);
        const e2e::GameRun run = Run({"--scene", "Main", "--frames", "5"});
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_TRUE(run.HasLine({"save file mySave.dat: " + c.note})) << run.output;
        const std::vector<fs::path> copies = e2e::FilesStarting(data(), "mySave.dat.before-");
        // Exactly one copy, byte for byte what the game was given, so the player can get back what
        // the replaced field held.
        ASSERT_EQ(copies.size(), 1u) << run.output;
        EXPECT_EQ(e2e::ReadAll(copies[0]), c.bytes);
        // A second run reads what the first one saved: nothing more is replaced or copied.
        const e2e::GameRun second = Run({"--scene", "Main", "--frames", "5"});
        EXPECT_EQ(e2e::FilesStarting(data(), "mySave.dat.before-").size(), 1u) << second.output;
    }
}

// A day's pay touches two files, so a kill can fall between them. daily.json first records the day
// as owed, the save then takes the pay together with the day's name, and last the debt is cleared.
// The next start compares the two, so a day is neither lost nor paid twice.
TEST_F(HostileRuns, TheDailyPayLandsWithItsDayOrIsPaidAtTheNextStart) {
    const std::string day = "2027-01-02";
    const float paid = 250;  // a whole set's pay at level 7 and more than the 12.5 held
    auto dailyWith = [&](bool owed) {
        daily::Record r;
        r.Add(*daily::ParseDate(day), daily::DayResult{{true, false, true, false, true}});
        // The debt is kept as a day number, while the save names the day as text. Both come from
        // the same date here.
        if (owed) r.unpaid.insert(daily::DayNumber(*daily::ParseDate(day)));
        return r.ToJson();
    };
    const struct {
        const char* name;
        bool owed;           // daily.json still owes the day's pay
        bool savedNamesDay;  // the save already holds it
        // True only when the day is owed and the save does not name it yet. If the save names it,
        // the pay has already arrived and only the debt is left to clear.
        bool paysNow;
    } cases[] = {
        {"killed after the day was kept, before the save", true, false, true},
        {"killed after the save, before the debt was cleared", true, true, false},
        {"a day paid and cleared", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        SaveData save = Progress();
        if (c.savedNamesDay) save.dailyPaid = day;
        WriteAll(data() / "mySave.dat", SaveDataToFile(save));
        WriteAll(data() / "daily.json", dailyWith(c.owed));
        const e2e::GameRun run = Run({"--scene", "Main", "--frames", "5"});
        EXPECT_EQ(run.code, 0) << run.output;
        ASSERT_TRUE(Save());
        // Compares the rise with the expectation in both directions: a case that must not pay
        // fails if the experience goes up.
        EXPECT_EQ(Save()->exp > save.exp, c.paysNow) << run.output;
        // Holds for all three cases, whether the save named the day from the start or this run has
        // just paid it.
        EXPECT_EQ(Save()->dailyPaid, day);
        const auto record = daily::Record::FromJson(e2e::ReadAll(data() / "daily.json"));
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->unpaid.empty());
    }
    (void)paid;
    // With a save that cannot be read, the screen never shows a pay; the day stays owed and is paid
    // at the first start that reads the save again.
    Fresh();
    WriteAll(data() / "mySave.dat", SaveDataToFile(Progress()));
    // Plays the day while every read of the save fails with EIO. The added line makes the script
    // itself check that the screen says the experience could not be saved.
    const e2e::GameRun unpaid = PlayTheDay(
        day,
        Injected({"CHOSEONG_FAULT_FILE=mySave.dat", "CHOSEONG_FAULT_ERRNO=" + std::to_string(EIO)}),
        "expect-text 경험치를 저장하지 못했어요\n");
    EXPECT_EQ(unpaid.code, 0) << unpaid.output;
    EXPECT_FALSE(unpaid.HasLine({"경험치 +"}));
    // The test reads the file without the injector, so it sees what is really on disk: still the
    // 12.5 from before.
    EXPECT_EQ(Save()->exp, Progress().exp);
    // No faults this time, and no daily set is played. The pay comes from the debt that the failed
    // run left in daily.json.
    const e2e::GameRun later = Run({"--scene", "Main", "--frames", "5"});
    EXPECT_GT(Save()->exp, Progress().exp) << later.output;
    EXPECT_TRUE(daily::Record::FromJson(e2e::ReadAll(data() / "daily.json"))->unpaid.empty());
}

TEST_F(HostileRuns, ARunThatCannotSaveSaysSoOnScreenAndInOneLine) {
    const struct {
        const char* name;
        bool existing;  // a save is there to start from
        std::vector<std::string> env;
        // `notice` is the text the player must see on the screen, and `line` is a piece of what
        // the run prints.
        std::string notice, line;
    } cases[] = {
        {"a full disk",
         false,
         {"CHOSEONG_FAULT_WRITE=" + std::to_string(ENOSPC)},
         "기록을 저장하지 못했어요",
         "save failed: cannot write"},
        {"a save that cannot be read",
         true,
         {"CHOSEONG_FAULT_FILE=mySave.dat", "CHOSEONG_FAULT_ERRNO=" + std::to_string(EIO)},
         "저장된 기록을 읽지 못했어요",
         "save file mySave.dat cannot be read"},
        {"a folder that cannot be flushed",
         false,
         {"CHOSEONG_FAULT_FSYNC_DIR=" + std::to_string(EIO)},
         "기록을 저장하지 못했어요",
         "cannot be flushed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Only the case about an unreadable save needs one. The others start with an empty folder,
        // so the trouble comes from writing.
        if (c.existing) WriteAll(data() / "mySave.dat", SaveDataToFile(Progress()));
        // The notice outlives the title card and stays on the menu until the first press.
        WriteAll(root_ / "look.script", "wait 1\nexpect-scene Main\nexpect-text " + c.notice +
                                            "\nexpect-text 이번에는 진행 상황이 저장되지 않아요\n");
        const e2e::GameRun run = Run(
            {"--scene", "Start", "--script", (root_ / "look.script").string()}, Injected(c.env));
        // Not being able to save does not end the game: it goes on without keeping progress and
        // exits normally.
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_TRUE(run.HasLine({c.line})) << run.output;
    }
    // A run of many failing saves says so once, then counts.
    Fresh();
    const e2e::GameRun bot = Run({"--autoplay", "--stages", "30"},
                                 Injected({"CHOSEONG_FAULT_WRITE=" + std::to_string(ENOSPC)}));
    // The colon keeps this count apart from the later messages, which read "save failed again,"
    // and so do not match. The first failure is reported in full exactly once.
    EXPECT_EQ(Lines(bot.output, "save failed: cannot write"), 1) << bot.output;
    // Thirty stages bring enough failed saves to reach the message for the tenth, which shows that
    // later failures are counted and not dropped in silence.
    EXPECT_GE(Lines(bot.output, "save failed again, 10 times in all"), 1) << bot.output;
}

}  // namespace
