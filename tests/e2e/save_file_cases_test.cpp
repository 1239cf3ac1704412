// What the built game does with every kind of thing it may find under the save file's name: what
// the player keeps, what it says, and what is left on disk after a run that quits from the menu
// (which saves). Open failures come from a fault injector preloaded into the game.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "tests/e2e/run_game.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// A player well into the game, whose question order is already set (so a start alone saves
// nothing).
SaveData Progress() {
    // The values differ from those of a new record, so a lost field shows up in the comparison;
    // gold 1234, for one, sets this player apart from a fresh one with 0. 77.5 has an exact binary
    // form, so it can be compared with == after a trip through text. LastGameTime is not set here,
    // since the run fills it in.
    SaveData d;
    d.level = 5;
    d.motion = 3;
    d.gold = 1234;
    d.exp = 77.5f;
    d.nowStage = 7;
    d.lastStage = 9;
    d.bStageQuizData = true;
    // Gives every question slot its own number, counting up without gaps: stage 0 starts at 0,
    // stage 1 at MAX_STEP, stage 2 at twice that. A slot swapped or lost in saving would therefore
    // be noticed.
    for (int s = 0; s < Globals::MAX_STAGE; ++s)
        for (int b = 0; b < Globals::MAX_STEP; ++b)
            d.stageArray[static_cast<size_t>(s)].quizIndexList[static_cast<size_t>(b)] =
                s * Globals::MAX_STEP + b;
    for (int s = 0; s < 8; ++s) d.stageArray[static_cast<size_t>(s)].clear = true;
    return d;
}

using e2e::WriteAll;

// Sorted because the order of a directory listing is unspecified, so that the result can be
// compared with a fixed list.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Covers the save alone. Something set aside for prefs.json is not counted here, and its case
// looks for it separately.
std::vector<fs::path> Aside(const fs::path& folder) {
    return e2e::FilesStarting(folder, "mySave.dat.unreadable-");
}

enum class Player {
    KeepsProgress,  // the file read back the record and the run saved it again
    StartsAfresh,   // a new record was played and saved
    PlaysUnsaved,   // a new record was played; the file was left exactly as it was
};

// One row of the table. The last three members have defaults, so a row can stop after `player`,
// and a row that needs only `check` must still spell out `aside` and `env`.
struct Case {
    const char* name;
    // Puts something under mySave.dat in `data`; `other` is a second folder for link targets.
    std::function<void(const fs::path& data, const fs::path& other)> make;
    // An empty list means the output is not checked for a message, not that the run must be
    // silent.
    std::vector<std::string> line;  // fragments of one output line
    Player player;
    bool aside = false;              // the original now lies beside under mySave.dat.unreadable-*
    std::vector<std::string> env{};  // the fault to inject
    // Further checks of what is on disk.
    std::function<void(const fs::path& data, const fs::path& other)> check{};
};

// Names the file and the errno for the preloaded library, the code as decimal text, so EIO goes in
// as "5" on Linux. The ASAN option stops AddressSanitizer from refusing to start when a library is
// loaded ahead of its runtime.
std::vector<std::string> Fault(int code) {
    return {std::string("LD_PRELOAD=") + CHOSEONG_OPEN_FAULT, "CHOSEONG_FAULT_FILE=mySave.dat",
            "CHOSEONG_FAULT_ERRNO=" + std::to_string(code),
            "ASAN_OPTIONS=verify_asan_link_order=0"};
}

// Serves both as the bytes put on disk and as the reference for later checks, so a case can tell
// an untouched file from one the run saved again.
const std::string kProgress = SaveDataToFile(Progress());

// Takes the second folder without using it, so that it fits Case::make and can stand in the table
// directly.
void WriteProgress(const fs::path& data, const fs::path&) {
    WriteAll(data / "mySave.dat", kProgress);
}

// The file on disk is whole and only opening it fails, so the game must not treat the failure as a
// bad record: setting it aside or writing a new one would cost the player good progress. The
// system's own text for the code must appear in the message.
Case Unopenable(const char* name, int code) {
    return {name,
            WriteProgress,
            {"save file mySave.dat cannot be read (", std::strerror(code), "not written over"},
            Player::PlaysUnsaved,
            false,
            Fault(code)};
}

TEST(SaveFileCases, WhatThePlayerKeepsAndWhatIsLeftOnDisk) {
    const fs::path root = testing_support::MakeTempFolder("save-cases");
    // Permission bits do not stop root from reading, so two cases expect a different message and
    // outcome when the tests run as root.
    const bool root_user = ::geteuid() == 0;
    // A record that parses but whose numbers do not fit. 2147483648 is one above the largest
    // 32-bit int, 3000000000 is also too large for one, and 1e39 is above the largest float, about
    // 3.4e38. The -2147483648 does fit an int and is only out of the field's range. The first
    // three bytes are a UTF-8 byte order mark, which must not make the file unreadable.
    const std::string outOfRange =
        "\xEF\xBB\xBF{\"level\":2147483648,\"motion\":1000,\"gold\":3000000000,\"exp\":1e39,"
        "\"nowStage\":101,\"lastStage\":-2147483648,\"enchatExpLevel\":0,\"lastStep\":9,"
        "\"bStageQuizData\":true,\"stageArray\":[{\"getGold\":99,\"getExp\":-5}]}";
    // Each row states what is put on disk, what must be said, and which of the three outcomes
    // follows. The rows share no state, as the loop empties both folders before each one.
    const Case cases[] = {
        {"missing",
         [](const fs::path&, const fs::path&) {},
         {"no save file mySave.dat yet"},
         Player::StartsAfresh},
        {"a whole record", WriteProgress, {}, Player::KeepsProgress},
        Unopenable("unopenable: I/O error", EIO),
        Unopenable("unopenable: too many open files", EMFILE),
        Unopenable("unopenable: out of memory", ENOMEM),
        Unopenable("unopenable: permission denied", EACCES),
        // Mode 000 and a foreign owner bar every user but root, who reads them as any file.
        {"mode 000",
         [](const fs::path& data, const fs::path&) {
             WriteAll(data / "mySave.dat", kProgress);
             fs::permissions(data / "mySave.dat", fs::perms::none);
         },
         root_user ? std::vector<std::string>{}
                   : std::vector<std::string>{"cannot be read (", "Permission denied"},
         root_user ? Player::KeepsProgress : Player::PlaysUnsaved},
        {"read-only: replaced, and still read-only",
         [](const fs::path& data, const fs::path&) {
             WriteAll(data / "mySave.dat", kProgress);
             // Read-only for everyone, yet progress must be saved: replacing a file by rename
             // needs write permission on the folder and not on the file. The check then asks that
             // the new file has the old one's mode.
             fs::permissions(data / "mySave.dat", fs::perms::owner_read | fs::perms::group_read |
                                                      fs::perms::others_read);
         },
         {},
         Player::KeepsProgress,
         false,
         {},
         [](const fs::path& data, const fs::path&) {
             EXPECT_EQ(fs::status(data / "mySave.dat").permissions() & fs::perms::all,
                       fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }},
        {"foreign-owned, private",
         [](const fs::path& data, const fs::path&) {
             WriteAll(data / "mySave.dat", kProgress);
             // The mode is set while the file still belongs to the test; after the chown only its
             // new owner or root may change it.
             fs::permissions(data / "mySave.dat", fs::perms::owner_read | fs::perms::owner_write);
             if (::chown((data / "mySave.dat").c_str(), 65534, 65534) != 0)
                 GTEST_SKIP() << "cannot chown";
         },
         root_user ? std::vector<std::string>{}
                   : std::vector<std::string>{"cannot be read (", "Permission denied"},
         root_user ? Player::KeepsProgress : Player::PlaysUnsaved},
        {"a FIFO: refused at once, not waited on",
         [](const fs::path& data, const fs::path&) {
             ASSERT_EQ(::mkfifo((data / "mySave.dat").c_str(), 0644), 0);
         },
         {"save file mySave.dat is unreadable (not a regular file but a pipe); kept as "
          "mySave.dat.unreadable-"},
         Player::StartsAfresh,
         true,
         {},
         [](const fs::path& data, const fs::path&) {
             // at() throws if nothing was set aside, where [] would read past the end of an empty
             // vector.
             EXPECT_TRUE(fs::is_fifo(Aside(data).at(0)));
         }},
        {"a device behind a symlink: held, the link and the device untouched",
         [](const fs::path& data, const fs::path& other) {
             fs::create_symlink(e2e::OwnNullDevice(other), data / "mySave.dat");
         },
         {"save file mySave.dat is a link to",
          "(not a regular file but a character device); it is kept as it is and not written over"},
         Player::PlaysUnsaved,
         false,
         {},
         [](const fs::path& data, const fs::path& other) {
             // Asking for the device again gives the same path: the one made earlier is found
             // first, or, where none could be made, /dev/null is returned once more. Had the game
             // put a regular file in its place, the paths would no longer match.
             EXPECT_EQ(fs::read_symlink(data / "mySave.dat"), e2e::OwnNullDevice(other));
             EXPECT_TRUE(fs::is_character_file(e2e::OwnNullDevice(other)));
         }},
        {"a symlink to a save elsewhere: still a link, its target replaced in its own folder",
         [](const fs::path& data, const fs::path& other) {
             WriteAll(other / "real.dat", kProgress);
             fs::create_symlink(other / "real.dat", data / "mySave.dat");
         },
         {},
         Player::KeepsProgress,
         false,
         {},
         [](const fs::path& data, const fs::path& other) {
             EXPECT_TRUE(fs::is_symlink(data / "mySave.dat"));
             EXPECT_EQ(fs::read_symlink(data / "mySave.dat"), other / "real.dat");
             // The quit writes a LastGameTime that kProgress lacks, so equal bytes would mean that
             // no save reached the target.
             EXPECT_NE(e2e::ReadAll(other / "real.dat"), kProgress) << "the target was not saved";
             // The new content is prepared in the target's own folder, so this also catches a
             // temporary file left behind there.
             EXPECT_EQ(Names(other), std::vector<std::string>{"real.dat"});
         }},
        {"a symlink to junk: held, the link and the junk untouched",
         [](const fs::path& data, const fs::path& other) {
             WriteAll(other / "notes.txt", "not a save");
             fs::create_symlink(other / "notes.txt", data / "mySave.dat");
         },
         {"save file mySave.dat is a link to ", "which cannot be read as one (",
          "not written over in this run"},
         Player::PlaysUnsaved,
         false,
         {},
         [](const fs::path& data, const fs::path& other) {
             EXPECT_TRUE(fs::is_symlink(data / "mySave.dat"));
             EXPECT_EQ(e2e::ReadAll(other / "notes.txt"), "not a save");
         }},
        {"a hard link: the other name keeps the old record",
         [](const fs::path& data, const fs::path& other) {
             // Both names share one file, so a save that wrote into it would change copy.dat as
             // well. The copy stays the same only if a new file takes over the name mySave.dat.
             WriteAll(data / "mySave.dat", kProgress);
             fs::create_hard_link(data / "mySave.dat", other / "copy.dat");
         },
         {},
         Player::KeepsProgress,
         false,
         {},
         [](const fs::path&, const fs::path& other) {
             EXPECT_EQ(e2e::ReadAll(other / "copy.dat"), kProgress);
         }},
        {"too large",
         [](const fs::path& data, const fs::path&) {
             WriteAll(data / "mySave.dat", kProgress);
             // 16 times 1048576 plus 1 is 16777217 bytes, the smallest size over the limit. The
             // file grows with zero bytes after a good record, so only the size can be the reason
             // for refusing it.
             fs::resize_file(data / "mySave.dat", (16u << 20) + 1);
         },
         {"save file mySave.dat is unreadable (larger than 16 MB); kept as"},
         Player::StartsAfresh,
         true,
         {},
         [](const fs::path& data, const fs::path&) {
             EXPECT_EQ(fs::file_size(Aside(data).at(0)), (16u << 20) + 1);
         }},
        {"a sparse terabyte: refused before any of it is read",
         [](const fs::path& data, const fs::path&) {
             WriteAll(data / "mySave.dat", kProgress);
             // 2 to the power 40 bytes, which take almost no disk space since the added part is a
             // hole. The ull suffix is needed because shifting an int that far is undefined.
             fs::resize_file(data / "mySave.dat", 1ull << 40);
         },
         {"save file mySave.dat is unreadable (larger than 16 MB); kept as"},
         Player::StartsAfresh,
         true},
        {"a FIFO in place of the preferences: the start goes on, the pipe goes aside",
         [](const fs::path& data, const fs::path&) {
             WriteAll(data / "mySave.dat", kProgress);
             ASSERT_EQ(::mkfifo((data / "prefs.json").c_str(), 0644), 0);
         },
         {"prefs.json is unreadable (not a regular file but a pipe); kept as "
          "prefs.json.unreadable-",
          "the options start on"},
         Player::KeepsProgress,
         false,
         {},
         [](const fs::path& data, const fs::path&) {
             EXPECT_TRUE(fs::is_regular_file(data / "prefs.json"));
             // Counts the names that both carry the prefix and are still pipes, so one pipe lost,
             // copied as a plain file or set aside twice would fail. The new prefs.json beside it
             // must be a regular file.
             int pipes = 0;
             for (auto& e : fs::directory_iterator(data))
                 pipes += e.path().filename().string().rfind("prefs.json.unreadable-", 0) == 0 &&
                          fs::is_fifo(e.path());
             EXPECT_EQ(pipes, 1);
         }},
        {"numbers beyond the fields' types and ranges",
         [outOfRange](const fs::path& data, const fs::path&) {
             WriteAll(data / "mySave.dat", outOfRange);
         },
         {"save file mySave.dat: \"level\" 2147483648 is not a 32-bit whole number; kept 1"},
         Player::StartsAfresh,
         false,
         {},
         [](const fs::path& data, const fs::path&) {
             // Values of the right type are moved to the nearest end of their range: motion 1000
             // to MAX_LEVEL, nowStage 101 to MAX_STAGE, lastStage and enchatExpLevel up to 1,
             // getGold 99 to the most a stage can give, getExp -5 to 0. The gold of 3000000000 is
             // no int and falls back to 0, which is what the StartsAfresh check sees.
             auto d = SaveDataFromFile(e2e::ReadAll(data / "mySave.dat"));
             ASSERT_TRUE(d);
             EXPECT_EQ(d->motion, Globals::MAX_LEVEL);
             EXPECT_EQ(d->nowStage, Globals::MAX_STAGE);
             EXPECT_EQ(d->lastStage, 1);
             EXPECT_EQ(d->enchatExpLevel, 1);
             EXPECT_EQ(d->stageArray[0].getGold, Globals::MAX_STEP * Globals::STEP_GOLD);
             EXPECT_EQ(d->stageArray[0].getExp, 0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = root / "data", other = root / "other";
        fs::remove_all(data);
        fs::remove_all(other);
        fs::create_directories(data);
        fs::create_directories(other);
        c.make(data, other);
        // A failed ASSERT or a skip inside `make` leaves only the lambda, so the flags are asked
        // here, before the game runs on a half-prepared folder.
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
        // Read only when it is a regular file under 1 MB, so that the FIFO is not waited on and
        // the sparse terabyte is not loaded. is_regular_file follows links, so for a link to junk
        // this is the junk's text.
        const std::string before = fs::is_regular_file(data / "mySave.dat") &&
                                           fs::file_size(data / "mySave.dat") < (1u << 20)
                                       ? e2e::ReadAll(data / "mySave.dat")
                                       : "";
        const e2e::GameRun run =
            e2e::RunGame(root / "out.txt",
                         {"--scene", "Main", "--frames", "5", "--data-dir", data.string()}, c.env);
        EXPECT_TRUE(run.exited);
        EXPECT_EQ(run.code, 0) << run.output;
        if (!c.line.empty()) {
            EXPECT_TRUE(run.HasLine(c.line)) << run.output;
        }
        EXPECT_EQ(Aside(data).size(), c.aside ? 1u : 0u) << run.output;
        // A save goes through a temporary file, and none may be left in the folder after the run,
        // whatever the outcome.
        for (const std::string& name : Names(data))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        const std::string after =
            fs::is_regular_file(data / "mySave.dat") ? e2e::ReadAll(data / "mySave.dat") : "";
        // Empty text, as when a device is behind the link, gives no record here; only the two
        // outcomes that expect a save require one.
        auto record = SaveDataFromFile(after);
        switch (c.player) {
            case Player::KeepsProgress: {
                ASSERT_TRUE(record) << run.output;
                SaveData expected = Progress();
                // The time differs with each run, so it is copied over and the rest of the record
                // is compared as a whole. That it was written at all is checked on its own.
                expected.LastGameTime = record->LastGameTime;
                EXPECT_FALSE(record->LastGameTime.empty()) << "the quit from the menu did not save";
                EXPECT_EQ(*record, expected);
                break;
            }
            case Player::StartsAfresh:
                ASSERT_TRUE(record) << run.output;
                // Gold 0 tells the new player from Progress(), who has 1234.
                EXPECT_EQ(record->gold, 0);
                EXPECT_FALSE(record->LastGameTime.empty()) << "the quit from the menu did not save";
                break;
            case Player::PlaysUnsaved:
                // Compares bytes and not records, since the file may be junk that has no record to
                // read.
                EXPECT_EQ(after, before);
                break;
        }
        if (c.check) c.check(data, other);
        fs::permissions(data, fs::perms::owner_all);
    }
    fs::remove_all(root);
}

}  // namespace
