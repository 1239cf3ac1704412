// What the built game does with hostile things under the names of its three record files, with a
// folder that holds more than its own files, and with a lock it cannot take. Every run plays the
// day's set wrong and quits, so it would write the save, the options and the daily results.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/save_storage.h"
#include "tests/e2e/run_game.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

using e2e::WriteAll;

// The prefix ends in a dash, so a name such as mySave.dat.unreadable-20260101-000000 is found
// while mySave.dat itself is not. The list comes in directory order, which is unspecified, so
// callers should rely on its size or on a single entry.
std::vector<fs::path> Aside(const fs::path& folder, const std::string& name) {
    return e2e::FilesStarting(folder, name + ".unreadable-");
}

// Every test gets a temporary root holding the script, the captured output and two subfolders. The
// script and the output stay outside the data folder, so they survive Fresh() and never count as
// foreign files in it. SetUp() makes neither subfolder, so a test must call Fresh() before each
// case.
class RecordFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing_support::MakeTempFolder("record-files");
        // Taps the first four tiles of each of the five puzzles: five answers, all wrong or not.
        std::string script;
        // Gives 25 lines: five rounds of four taps, on Tile00 to Tile03, and one wait. The zero is
        // part of the text, so the path is right only while t has one digit.
        for (int k = 0; k < 5; ++k) {
            for (int t = 0; t < 4; ++t)
                script += "tap-path Canvas/PlayPanel/Tile0" + std::to_string(t) + "\n";
            script += "wait 3\n";
        }
        WriteAll(root_ / "daily.script", script);
    }
    void TearDown() override { fs::remove_all(root_); }

    // A fresh data folder and a second one for what links point to.
    void Fresh() {
        // remove_all deletes a symlink itself and not what it points to, so a link left by the
        // last case cannot carry the deletion elsewhere. A folder that is not there yet is no
        // error, which the first call relies on.
        fs::remove_all(data());
        fs::remove_all(other());
        fs::create_directories(data());
        fs::create_directories(other());
    }
    // The scene, seed and script are fixed, so cases differ only in what was put in the folders
    // and in `env`. Each run overwrites the same out.txt, whose text is already copied into the
    // returned GameRun.
    e2e::GameRun PlayTheDay(const std::vector<std::string>& env = {}) {
        return e2e::RunGame(root_ / "out.txt",
                            {"--scene", "Daily", "--seed", "3", "--data-dir", data().string(),
                             "--script", (root_ / "daily.script").string()},
                            env);
    }
    fs::path data() const { return root_ / "data"; }
    fs::path other() const { return root_ / "other"; }
    fs::path root_;
};

// A copy of a system's account list: text that a file of the game must never replace.
const std::string kAccounts = "root:x:0:0:root:/root:/bin/bash\ndaemon:x:1:1::/:/bin/false\n";

struct Record {
    std::string name;
    std::string foreign;  // a JSON text that is some other record, not this one
};
// Each foreign text is valid JSON, so a refusal must come from its content and not from a parse
// error. The one for daily.json, for example, uses the save's own keys "level" and "gold".
const Record kRecords[] = {
    {"mySave.dat", "{\"version\":1,\"days\":{}}"},
    {"prefs.json", "[1,2,3]"},
    {"daily.json", "{\"level\":3,\"gold\":5}"},
};

// Runs 3 records times 6 kinds of link, each in fresh folders. Whatever the link leads to, the
// game must play to the end with code 0, say that it will not write over it, and leave both the
// link and its target as they were.
TEST_F(RecordFiles, ALinkIsFollowedOnlyToItsOwnKindOfRecordAndNothingElseIsWrittenThrough) {
    struct Case {
        const char* name;
        // Makes the link under `name`; returns what it points to.
        std::function<fs::path(const fs::path& link, const fs::path& other, const Record& r)> make;
        // What must still hold of the target after the run.
        std::function<void(const fs::path& target, const Record& r)> check;
    };
    // Each `make` returns the same path it stored in the link, because the loop later compares it
    // with read_symlink. The checks look at the target alone; the link is checked once for all
    // cases in the loop.
    const Case cases[] = {
        {"a link to someone's text file",
         [](const fs::path& link, const fs::path& other, const Record&) {
             WriteAll(other / "passwd", kAccounts);
             fs::create_symlink(other / "passwd", link);
             return other / "passwd";
         },
         [](const fs::path& target, const Record&) { EXPECT_EQ(e2e::ReadAll(target), kAccounts); }},
        {"a link to another kind of record",
         [](const fs::path& link, const fs::path& other, const Record& r) {
             WriteAll(other / "record.json", r.foreign);
             fs::create_symlink(other / "record.json", link);
             return other / "record.json";
         },
         [](const fs::path& target, const Record& r) {
             EXPECT_EQ(e2e::ReadAll(target), r.foreign);
         }},
        {"a link to a FIFO",
         [](const fs::path& link, const fs::path& other, const Record&) {
             // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
             // lambda that returns a path.
             EXPECT_EQ(::mkfifo((other / "pipe").c_str(), 0644), 0);
             fs::create_symlink(other / "pipe", link);
             return other / "pipe";
         },
         [](const fs::path& target, const Record&) { EXPECT_TRUE(fs::is_fifo(target)); }},
        {"a link to a device",
         [](const fs::path& link, const fs::path& other, const Record&) {
             // As root this is a device made inside `other`, so a game that replaced the target
             // would harm only the test's folder. Otherwise it is /dev/null.
             const fs::path device = e2e::OwnNullDevice(other);
             fs::create_symlink(device, link);
             return device;
         },
         [](const fs::path& target, const Record&) { EXPECT_TRUE(fs::is_character_file(target)); }},
        {"a dangling link",
         [](const fs::path& link, const fs::path& other, const Record&) {
             fs::create_symlink(other / "nothing", link);
             return other / "nothing";
         },
         [](const fs::path& target, const Record&) {
             // symlink_status does not follow links, so anything at all made under the missing
             // name, even another dangling link, fails the check.
             EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
         }},
        {"a link in a loop",
         [](const fs::path& link, const fs::path& other, const Record&) {
             // `link` does not exist yet, so this first link dangles until the next call closes
             // the loop: link leads to back, and back to link. Opening either one can then never
             // reach a file.
             fs::create_symlink(link, other / "back");
             fs::create_symlink(other / "back", link);
             return other / "back";
         },
         [](const fs::path& target, const Record&) { EXPECT_TRUE(fs::is_symlink(target)); }},
    };
    for (const Record& r : kRecords)
        for (const Case& c : cases) {
            SCOPED_TRACE(r.name + ": " + c.name);
            Fresh();
            const fs::path link = data() / r.name;
            const fs::path target = c.make(link, other(), r);
            const e2e::GameRun run = PlayTheDay();
            EXPECT_EQ(run.code, 0) << run.output;
            EXPECT_TRUE(run.HasLine({r.name + " is a link to ", "not written over in this run"}))
                << run.output;
            // ASSERT, because read_symlink on the next line throws if the path is no longer a
            // link.
            ASSERT_TRUE(fs::is_symlink(link)) << "the link was replaced";
            EXPECT_EQ(fs::read_symlink(link), target);
            c.check(target, r);
            // Setting aside is for things lying directly under the record's name. A link must stay
            // where it is, so no .unreadable- entry may appear.
            EXPECT_TRUE(Aside(data(), r.name).empty());
        }
}

// Here the bad thing lies under the record's own name and not behind a link, so the rule is the
// opposite: it is moved aside unchanged and the run writes a new record in its place.
TEST_F(RecordFiles, WhatCannotBeTheRecordIsSetAsideWholeAndANewOneWrittenBeside) {
    struct Case {
        const char* name;
        std::string bytes;
        bool fifo = false;
    };
    // The UTF-16 text needs its length of 6 spelled out, as it holds null bytes at which a plain C
    // string would end. 1e400 is well-formed JSON but above the largest double, about 1.8e308, so
    // it tests the number's range and not the syntax.
    const Case cases[] = {
        {"a FIFO", "", true},
        {"text that is not JSON", kAccounts},
        {"empty", ""},
        {"spaces", std::string(4096, ' ')},
        {"UTF-16", std::string("\xFF\xFE{\0}\0", 6)},
        {"trailing bytes", "{\"a\":1} x"},
        {"a number beyond any float", "{\"a\":1e400}"},
    };
    for (const Record& r : kRecords)
        for (const Case& c : cases) {
            SCOPED_TRACE(r.name + ": " + c.name);
            Fresh();
            const fs::path file = data() / r.name;
            if (c.fifo)
                ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
            else
                WriteAll(file, c.bytes);
            const e2e::GameRun run = PlayTheDay();
            EXPECT_EQ(run.code, 0) << run.output;
            EXPECT_TRUE(
                run.HasLine({r.name + " is unreadable (", "kept as " + r.name + ".unreadable-"}))
                << run.output;
            const std::vector<fs::path> aside = Aside(data(), r.name);
            // Exactly one, so neither a lost original nor a second copy passes. It must be an
            // ASSERT because aside[0] is read next.
            ASSERT_EQ(aside.size(), 1u);
            // A FIFO is judged by its type only: opening it for reading would block until some
            // writer came.
            if (c.fifo)
                EXPECT_TRUE(fs::is_fifo(aside[0]));
            else
                EXPECT_EQ(e2e::ReadAll(aside[0]), c.bytes);
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "no new record";
        }
}

// A soak starts players from nothing and so clears the folder. It may do that only where it finds
// nothing but the game's own files; otherwise it must exit with 1 before touching anything.
TEST_F(RecordFiles, ASoakDeletesOnlyTheGamesOwnFilesAndRefusesAFolderOfOthers) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // put in the folder first
        bool refused;
    };
    // A refused case needs at least one file, since the check below takes the expected name from
    // files[0].
    const Case cases[] = {
        {"an empty folder", {}, false},
        {"the game's own files, one set aside", {"mySave.dat.unreadable-20260101-000000"}, false},
        {"someone's notes", {"notes.txt"}, true},
        {"a folder of photos", {"photos/1.jpg"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        for (const std::string& f : c.files) {
            // Makes "photos" for "photos/1.jpg". For a plain name the parent is the data folder
            // itself, and the call changes nothing.
            fs::create_directories((data() / f).parent_path());
            WriteAll(data() / f, "kept");
        }
        // Past the ending of the first player, where the next one starts from nothing.
        const e2e::GameRun run =
            e2e::RunGame(root_ / "out.txt", {"--autoplay", "--soak", "--stages", "110", "--seed",
                                             "5", "--data-dir", data().string()});
        EXPECT_EQ(run.code, c.refused ? 1 : 0) << run.output;
        if (c.refused) {
            // Five letters are enough to match whether the message names the file or only the top
            // entry: "notes.txt" gives "notes", and "photos/1.jpg" gives "photo".
            EXPECT_TRUE(run.HasLine({"choseong-quiz: --data-dir ", c.files[0].substr(0, 5)}))
                << run.output;
        } else {
            EXPECT_TRUE(run.HasLine({"soak passed", "2 players"})) << run.output;
        }
        // Holds for accepted folders too: a record set aside earlier must outlive the soak,
        // although its name marks it as the game's own.
        for (const std::string& f : c.files) EXPECT_EQ(e2e::ReadAll(data() / f), "kept") << f;
    }
}

TEST_F(RecordFiles, AFolderLockThatCannotBeTakenKeepsTheGameFromStarting) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& data, const fs::path& other)> make;
        std::vector<std::string> env;
    };
    // The first two cases spoil the lock file itself. The third leaves the folder alone and has a
    // preloaded library make locking fail with ENOLCK. The ASAN option keeps AddressSanitizer from
    // stopping the game because another library was loaded before its runtime.
    const Case cases[] = {
        {"a dangling link as the lock",
         [](const fs::path& data, const fs::path& other) {
             fs::create_symlink(other / "lock", data / ".lock");
         },
         {}},
        {"a link in a loop as the lock",
         [](const fs::path& data, const fs::path&) {
             // .lock2 points to .lock, which the next line creates pointing back at .lock2.
             fs::create_symlink(data / ".lock", data / ".lock2");
             fs::create_symlink(data / ".lock2", data / ".lock");
         },
         {}},
        {"a file system without locks",
         [](const fs::path&, const fs::path&) {},
         {std::string("LD_PRELOAD=") + CHOSEONG_OPEN_FAULT,
          "CHOSEONG_FAULT_FLOCK=" + std::to_string(ENOLCK),
          "ASAN_OPTIONS=verify_asan_link_order=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.make(data(), other());
        const e2e::GameRun run = PlayTheDay(c.env);
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_TRUE(run.HasLine({"choseong-quiz: the data folder cannot be locked"})) << run.output;
        EXPECT_FALSE(fs::exists(data() / "mySave.dat")) << "it played";
        // Opening a dangling link with permission to create would make its target, so other/lock
        // would appear. In the other two cases nothing points there.
        EXPECT_FALSE(fs::exists(other() / "lock")) << "the link was followed";
    }
}

// The storage behind a running game whose data folder is moved away, or replaced by another
// folder of the same name, saves into neither.
TEST_F(RecordFiles, ASaveGoesOnlyIntoTheFolderTheGameStartedWith) {
    const struct {
        const char* name;
        bool replaced;  // a new, empty folder now stands under the name
    } cases[] = {{"moved away", false}, {"replaced", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Used directly and not through the game, so that the folder can be swapped between two
        // writes of one living storage.
        engine::SaveStorage storage(data());
        ASSERT_TRUE(storage.Write("mySave.dat", "first"));
        fs::rename(data(), root_ / "moved");
        if (c.replaced) fs::create_directories(data());
        std::string error;
        // The path still names a usable folder in the "replaced" case, so the storage has to
        // notice that it is not the one it began with.
        EXPECT_FALSE(storage.Write("mySave.dat", "second", &error));
        EXPECT_NE(error.find("the data folder " + data().string()), std::string::npos) << error;
        // After a plain move the name must stay absent; only the replaced case has a folder there,
        // which the test made.
        EXPECT_EQ(fs::exists(data()), c.replaced) << "the folder was made again";
        if (c.replaced) {
            EXPECT_TRUE(fs::is_empty(data()));
        }
        EXPECT_EQ(e2e::ReadAll(root_ / "moved" / "mySave.dat"), "first");
        // The next pass renames onto this name again, and a rename onto a folder with files in it
        // fails.
        fs::remove_all(root_ / "moved");
    }
}

}  // namespace
