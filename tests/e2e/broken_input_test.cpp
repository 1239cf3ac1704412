// Broken resources end a run with one line that names the file (and the row, column or object
// path), and a non-zero exit: never a crash, an abort, or a run that carries on as if nothing
// were wrong. Each case copies the shipped resources, breaks one file and runs the built game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/run_game.h"
#include "tests/support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

using e2e::GameRun;
using e2e::ReadAll;
using e2e::WriteAll;

// Each value picks one branch of the switch in Apply. Remove and Picture finish their work there,
// while the others leave the new contents in `bytes` for the write at the end. The switch has no
// default, so a new kind without a branch would write the file back unchanged.
enum class Break { Remove, Empty, CutAfter, CutLines, Replace, Write, Cell, WordAnswer, Picture };

// The cases are filled in by position, so the order of these members is part of every entry in the
// table further down. A new member belongs at the end with a default, as `args` has, or each entry
// must be changed.
struct Case {
    const char* name;
    const char* file;  // under resources/
    Break how;
    std::string from, to;             // CutAfter: cut after the first `from` past the middle;
                                      // CutLines: keep `from` lines; Replace: first `from` by `to`;
                                      // Write: the whole file becomes `to`; Cell: column `from`
                                      // of the first row becomes `to`; WordAnswer: the answer of
                                      // the table's first word puzzle becomes `to`; Picture: the
                                      // first row's picture file is removed (`from` "remove") or
                                      // holds `to`
    std::vector<std::string> line;    // fragments that must all stand on one line of the output
    // Needed where the broken file is read only once a certain scene opens, such as Daily or Main.
    // Left out, the run gets no option beyond those RunGame always passes.
    std::vector<std::string> args{};  // more options for the run
};

// A table's lines split at commas (the rows these cases edit hold no quotes).
std::vector<std::vector<std::string>> Cells(const std::string& bytes) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        size_t start = 0;
        // The condition both finds the next comma and stores it. For "a,,b" the commas are at 1
        // and 2, `start` goes 0, 2, 3, and the loop yields "a" and an empty cell, leaving "b" for
        // the push after it.
        for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
            cells.push_back(line.substr(start, comma - start));
        // The text after the last comma is a cell too, even when empty. A line therefore has one
        // cell more than it has commas, and a blank line has one empty cell, which the size checks
        // in Apply rely on to pass over incomplete lines.
        cells.push_back(line.substr(start));
        lines.push_back(cells);
    }
    return lines;
}

// Undoes Cells after a cell was changed. Every line gets a newline, so a file whose last line had
// none gains one.
std::string Join(const std::vector<std::vector<std::string>>& lines) {
    std::string out;
    for (const auto& cells : lines) {
        for (size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + cells[i];
        out += '\n';
    }
    return out;
}

// Looks the name up in the second line of the file, as the tables carry one line above their
// header and their data starts at index 2. A name that is not there gives the header's size, one
// past the last column, which `at` in the callers turns into an exception.
size_t ColumnOf(const std::vector<std::vector<std::string>>& lines, const std::string& name) {
    const auto& header = lines.at(1);
    return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
}

// Breaks one file of the copied resources as the case says. It returns void because the ASSERT
// macros need that, and a failed one leaves only this function: the caller goes on to run the
// game, with the case already marked as failed.
void Apply(const Case& c, const fs::path& file) {
    std::string bytes = ReadAll(file);
    // Done for every file, JSON included. Only the Cell, WordAnswer and Picture branches look at
    // the result, and only the first two write it back.
    auto lines = Cells(bytes);
    switch (c.how) {
        case Break::Remove:
            fs::remove(file);
            return;
        case Break::Empty:
            bytes.clear();
            break;
        case Break::CutAfter: {
            // Searching from the middle keeps the header and the early rows whole, so the fault
            // lies well inside the file. In a file of 100 bytes with the first match at 57, a
            // `from` of one byte leaves 58 bytes.
            const size_t at = bytes.find(c.from, bytes.size() / 2);
            ASSERT_NE(at, std::string::npos) << c.name;
            // The match itself stays, so the file ends directly behind it: after ",," in a table,
            // the row stops before its remaining cells.
            bytes.resize(at + c.from.size());
            break;
        }
        case Break::CutLines: {
            size_t at = 0;
            // Each step moves `at` just past the next newline. The file must hold at least that
            // many lines, because a failed search gives npos, and npos + 1 is 0, which would start
            // the walk again at the top. Keeping 300 lines leaves two lines of heading and the 298
            // rows that the expected message counts.
            for (int n = std::stoi(c.from); n > 0; --n) at = bytes.find('\n', at) + 1;
            bytes.resize(at);
            break;
        }
        case Break::Replace: {
            const size_t at = bytes.find(c.from);
            // Without this check, a text that has since changed in the shipped file would leave
            // the resource whole, and the case would fail later with a puzzling exit code instead
            // of naming the missing text.
            ASSERT_NE(at, std::string::npos)
                << c.name << ": \"" << c.from << "\" not in " << c.file;
            // Only the first occurrence changes, so `from` must be long enough to hit the intended
            // place first.
            bytes.replace(at, c.from.size(), c.to);
            break;
        }
        case Break::Write:
            bytes = c.to;
            break;
        case Break::Cell:
            // Index 2 is the file's third line, which is why the case for "data5" expects
            // hangul.csv:3. `at` throws when the row or the column does not exist.
            lines.at(2).at(ColumnOf(lines, c.from)) = c.to;
            bytes = Join(lines);
            break;
        case Break::WordAnswer: {
            const size_t answer = ColumnOf(lines, "answer"), incorr1 = ColumnOf(lines, "incorr1");
            size_t row = 2;
            // Looks for the first row that is complete, has nothing in "incorr1" and has an answer
            // other than "0" or "1". The size comparison must come first: it keeps `at` from
            // throwing on short lines, such as a blank one at the end.
            while (row < lines.size() &&
                   (lines[row].size() != lines[1].size() || !lines[row].at(incorr1).empty() ||
                    lines[row].at(answer) == "0" || lines[row].at(answer) == "1"))
                ++row;
            ASSERT_LT(row, lines.size()) << "no word puzzle in " << c.file;
            lines[row][answer] = c.to;
            bytes = Join(lines);
            break;
        }
        case Break::Picture: {
            const size_t image = ColumnOf(lines, "image");
            size_t row = 2;
            // Passes over incomplete lines and rows that name no picture. As above, the size is
            // compared before a cell is touched.
            while (row < lines.size() &&
                   (lines[row].size() != lines[1].size() || lines[row].at(image).empty()))
                ++row;
            ASSERT_LT(row, lines.size()) << "no picture in " << c.file;
            // Going up twice from resources/Data/x.csv gives resources/, and the cell holds the
            // picture's name without its extension. This works only for a table that lies one
            // folder below the resources.
            const fs::path picture = file.parent_path().parent_path() / "Images" / "QuizData" /
                                     (lines[row][image] + ".svg");
            ASSERT_TRUE(fs::exists(picture)) << picture;
            if (c.from == "remove")
                fs::remove(picture);
            else
                WriteAll(picture, c.to);
            // The table itself stays as shipped, so the write below is skipped. The cases still
            // expect the message to name the table, since its row is what refers to the picture.
            return;
        }
    }
    WriteAll(file, bytes);
}

// Gives each test its own copy of the resources and its own data folder, so breaking files never
// touches the shipped ones and no test sees what another left behind.
class BrokenInput : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_support::MakeTempFolder("broken-input");
        fs::copy(testing_support::SourceResources(), folder_ / "resources",
                 fs::copy_options::recursive);
        // Made before the game runs, so that a test can put a save there first.
        fs::create_directories(folder_ / "data");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the game on this fixture's folders. The limit of five frames lets a run that finds
    // nothing wrong end as well, so a missed fault shows up as exit code 0 and not as a hang. The
    // caller's options come last.
    GameRun RunGame(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--frames",    "5",
                                        "--resources", (folder_ / "resources").string(),
                                        "--data-dir",  (folder_ / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        // The namespace is needed: inside the class the bare name finds this method, which takes
        // other arguments.
        return e2e::RunGame(folder_ / "out.txt", all);
    }

    fs::path folder_;
};

// The baseline for the cases below. Only if the untouched copy exits with 0 and prints no "error"
// can an exit code of 1 be put down to the file that a case broke.
TEST_F(BrokenInput, TheShippedResourcesRunCleanly) {
    const GameRun run = RunGame({});
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
}

// Bytes of a broken save or of a command line reach the terminal spelled out, never raw.
TEST_F(BrokenInput, BytesThatAreNotTextReachTheTerminalEscaped) {
    struct Run {
        const char* what;
        std::vector<std::string> args;
        // An unreadable save does not stop the game, so that run must end with 0, while an unknown
        // option ends it with 1. Both have to print the offending byte in escaped form.
        int code;
        const char* names;  // a word the line carries beside the escaped byte
    };
    const Run runs[] = {
        {"a UTF-16 save", {}, 0, "mySave.dat"},
        {"an unknown option", {"--bogus\xFF"}, 1, "--bogus"},
    };
    // The length is given because the text contains zero bytes. Built from the bare literal, the
    // string would end after its third byte, the brace.
    WriteAll(folder_ / "data" / "mySave.dat", std::string("\xFF\xFE{\0\"\0l\0", 7));
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        const GameRun run = RunGame(r.args);
        EXPECT_EQ(run.code, r.code) << run.output;
        EXPECT_NE(run.output.find(r.names), std::string::npos) << run.output;
        // The doubled backslash makes this a search for the four characters \xFF as printed text.
        // The next check looks for the single byte of that value, which must not occur.
        EXPECT_NE(run.output.find("\\xFF"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('\xFF'), std::string::npos) << "a raw byte reached the terminal";
    }
}

TEST_F(BrokenInput, TheDateOptionChoosesTheDailySetAndTakesOnlyRealDates) {
    // The script's expectations make the run itself check the screen: the month and day must be
    // those given to --date, whatever day the test is run on.
    WriteAll(folder_ / "script.txt", "expect-text 12월 24일\nexpect-text 1/5\n");
    GameRun run = RunGame({"--scene", "Daily", "--date", "2026-12-24", "--script",
                           (folder_ / "script.txt").string()});
    EXPECT_EQ(run.code, 0) << run.output;
    // One date has the right form but names a day that February does not have, one has its parts
    // in another order, and one is empty. All three must get the same message with the expected
    // form.
    for (const char* bad : {"2026-02-30", "24.12.2026", ""}) {
        run = RunGame({"--date", bad});
        EXPECT_EQ(run.code, 1) << bad;
        EXPECT_NE(run.output.find("--date needs a date YYYY-MM-DD"), std::string::npos)
            << run.output;
    }
}

TEST_F(BrokenInput, OneLineNamingTheFaultAndANonZeroExit) {
    // A whole copy kept beside the one that gets broken, from which every case starts afresh.
    const fs::path shipped = folder_ / "shipped";
    fs::copy(folder_ / "resources", shipped, fs::copy_options::recursive);
    const Case cases[] = {
        // Tables.
        {"table missing",
         "Data/quizdata_onset.csv",
         Break::Remove,
         "",
         "",
         {"table Data/quizdata_onset is missing: looked for", "quizdata_onset.csv"}},
        {"table empty",
         "Data/stringinfo.csv",
         Break::Empty,
         "",
         "",
         {"Data/stringinfo.csv: no header line"}},
        {"table cut inside a row",
         "Data/quizdata_onset.csv",
         Break::CutAfter,
         ",,",  // an empty cell is followed by more cells on every row, so the row ends short
         "",
         {"Data/quizdata_onset.csv:", ": no value for column \""}},
        {"table cut after a row",
         "Data/quizdata_onset.csv",
         Break::CutLines,
         "300",
         "",
         {"Data/quizdata_onset.csv: 298 rows, the game needs 500"}},
        {"table with a renamed column",
         "Data/stringinfo.csv",
         Break::Replace,
         "index,Kor",
         "index,Korean",
         {"Data/stringinfo.csv:2: no column \"Kor\" in the header", "\"Korean\""}},
        {"table without a column",
         "Data/hangul.csv",
         Break::Replace,
         ",data18",
         "",
         {"Data/hangul.csv:2: no column \"data18\" in the header"}},
        {"table with a word where a number belongs",
         "Data/stringinfo.csv",
         Break::Replace,
         "\n2,",
         "\ntwo,",
         {"Data/stringinfo.csv:5: column 1 (\"index\"): not a whole number: \"two\""}},
        {"table not UTF-8",
         "Data/popupwindow.csv",
         Break::Replace,
         "골드 받기",
         "\xB0\xF1\xB5\xE5",
         {"Data/popupwindow.csv:5: column 3 (\"Title\"): not UTF-8 text"}},
        {"table short of rows",
         "Data/motionInfo.csv",
         Break::CutLines,
         "12",
         "",
         {"Data/motionInfo.csv: 10 rows, the game needs 25"}},
        // The level past the last motion shows the name of row 24.
        {"motion table one row short",
         "Data/motionInfo.csv",
         Break::CutLines,
         "26",
         "",
         {"Data/motionInfo.csv: 24 rows, the game needs 25"}},
        {"word puzzle with an empty answer",
         "Data/quizdata_onset.csv",
         Break::WordAnswer,
         "",
         "",
         {"Data/quizdata_onset.csv:", ": column 4 (\"answer\"): a word puzzle's answer is empty"}},
        {"word puzzle with a Latin answer",
         "Data/quizdata_onset.csv",
         Break::WordAnswer,
         "",
         "사과apple",
         {"Data/quizdata_onset.csv:",
          "(\"answer\"): \"사과apple\" holds \"a\", which is not a Hangul syllable"}},
        {"word puzzle with an emoji",
         "Data/quizdata_onset.csv",
         Break::WordAnswer,
         "",
         "사과😀",
         {"Data/quizdata_onset.csv:",
          "(\"answer\"): \"사과😀\" holds \"😀\", which is not a Hangul syllable"}},
        {"word puzzle longer than seven syllables",
         "Data/quizdata_onset.csv",
         Break::WordAnswer,
         "",
         "가나다라마바사아",
         {"Data/quizdata_onset.csv:",
          "(\"answer\"): \"가나다라마바사아\" has 8 syllables; a word puzzle holds at most 7"}},
        {"consonant table with an empty cell",
         "Data/hangul.csv",
         Break::Cell,
         "data5",
         "",
         {"Data/hangul.csv:3: column 6 (\"data5\"): empty"}},
        {"picture missing",
         "Data/quizdata_onset.csv",
         Break::Picture,
         "remove",
         "",
         {"Data/quizdata_onset.csv:", "(\"image\"): picture Images/QuizData/", "not found"}},
        {"picture that is not an SVG",
         "Data/quizdata_onset.csv",
         Break::Picture,
         "",
         "\x89PNG\r\n\x1a\n not really",
         {"Data/quizdata_onset.csv:", "(\"image\"): picture Images/QuizData/",
          "not an SVG picture"}},
        {"picture that is a web page",
         "Data/quizdata_onset.csv",
         Break::Picture,
         "",
         "<!DOCTYPE html><html><body>404</body></html>",
         {"Data/quizdata_onset.csv:", "not an SVG picture (its root element is <html>)"}},
        {"picture cut short",
         "Data/quizdata_onset.csv",
         Break::Picture,
         "",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><g><rect width=\"4\"",
         {"Data/quizdata_onset.csv:", "(\"image\"): picture Images/QuizData/",
          "malformed SVG: the tag <rect> is cut off"}},
        {"picture with an element left open",
         "Data/quizdata_onset.csv",
         Break::Picture,
         "",
         "<svg xmlns=\"http://www.w3.org/2000/svg\"><g><rect width=\"4\"/></svg>",
         {"Data/quizdata_onset.csv:", "malformed SVG: </svg> closes <g>"}},
        // The daily set's table, read when its screen opens.
        {"daily table missing",
         "Data/daily.csv",
         Break::Remove,
         "",
         "",
         {"table Data/daily is missing: looked for", "daily.csv"},
         {"--scene", "Daily"}},
        {"daily table cut inside a row",
         "Data/daily.csv",
         Break::CutAfter,
         ",",
         "",
         {"Data/daily.csv:", ": no value for column \""},
         {"--scene", "Daily"}},
        {"daily answer not a word",
         "Data/daily.csv",
         Break::Replace,
         ",식혜,",
         ",song pyeon,",
         {"Data/daily.csv:3: column \"answer\": \"song pyeon\" is not a word of 1 to 7 Hangul "
          "syllables"},
         {"--scene", "Daily"}},
        {"daily difficulty other than easy, middling or hard",
         "Data/daily.csv",
         Break::Replace,
         ",1\n",
         ",4\n",
         {"Data/daily.csv:3: column \"difficulty\": \"4\" is not 1 (easy), 2 (middling) or 3 "
          "(hard)"},
         {"--scene", "Daily"}},
        // Scenes: the start-up scene, the services fragment every scene includes, and the menu.
        {"scene missing",
         "Scenes/Start.json",
         Break::Remove,
         "",
         "",
         {"Scenes/Start.json: scene not found"}},
        {"scene empty",
         "Scenes/Services.json",
         Break::Empty,
         "",
         "",
         {"Scenes/Services.json: not valid JSON", "line 1, column 1"}},
        {"scene cut short",
         "Scenes/Start.json",
         Break::CutAfter,
         ",",
         "",
         {"Scenes/Start.json: not valid JSON", "unexpected end of input"}},
        {"scene object with a wrong value",
         "Scenes/Start.json",
         Break::Replace,
         "\"size\": 72",
         "\"size\": \"big\"",
         {"Scenes/Start.json: Canvas/Logo/Title: \"size\" must be a number"}},
        {"scene object with a value of the wrong type",
         "Scenes/Start.json",
         Break::Replace,
         "\"size\": 72",
         "\"size\": 72, \"wrap\": \"yes\"",
         {"Scenes/Start.json: Canvas/Logo/Title: type must be boolean, but is string"}},
        {"scene object with a missing picture",
         "Scenes/Start.json",
         Break::Replace,
         "Images/UI/bg_title",
         "Images/UI/no_such_picture",
         {"Scenes/Start.json: Canvas/Background: sprite \"Images/UI/no_such_picture\" not found"}},
        {"scene nested ten thousand deep",
         "Scenes/Start.json",
         Break::Write,
         "",
         [] {
             // Built by a lambda called on the spot, because the entry needs a single expression.
             // Each turn opens one object whose only child is the next.
             std::string deep;
             for (int i = 0; i < 10000; ++i) deep += "{\"name\":\"a\",\"children\":[";
             // Every object and list is closed again, so the text is well-formed JSON and the
             // depth is the one thing left to refuse.
             for (int i = 0; i < 10000; ++i) deep += "]}";
             return "{\"objects\":[" + deep + "]}";
         }(),
         {"Scenes/Start.json: a/a/a/", ": objects nested more than 64 deep"}},
        {"scene button with an unknown handler",
         "Scenes/Main.json",
         Break::Replace,
         "\"ClickStartGame\"",
         "\"ClickStartGames\"",
         {"Scenes/Main.json: ", "no handler \"ClickStartGames\""},
         {"--scene", "Main"}},
        // Configuration.
        {"configuration missing",
         "Config/ads.json",
         Break::Remove,
         "",
         "",
         {"configuration Config/ads.json is missing: looked for"}},
        {"configuration empty",
         "Config/apps.json",
         Break::Empty,
         "",
         "",
         {"configuration Config/apps.json is not valid JSON", "line 1, column 1"}},
        {"configuration cut short",
         "Config/ads.json",
         Break::CutAfter,
         ",",
         "",
         {"configuration Config/ads.json is not valid JSON", "unexpected end of input"}},
        {"configuration value of the wrong type",
         "Config/ads.json",
         Break::Replace,
         "\"ca-app-pub-0000000000000000/3000000002\"",
         "3000000002",
         {"configuration Config/ads.json is broken: /ios/interstitialId: type must be string, but "
          "is number"}},
        {"configuration member missing",
         "Config/ads.json",
         Break::Replace,
         "\"testDevices\"",
         "\"devices\"",
         {"configuration Config/ads.json is broken: ", "'testDevices' not found"}},
        {"configuration entry of the wrong type",
         "Config/apps.json",
         Break::Replace,
         "\"bUseIOS\": true",
         "\"bUseIOS\": \"yes\"",
         {"configuration Config/apps.json is broken: /apps/0/bUseIOS: type must be boolean"}},
        {"configuration not an object",
         "Config/apps.json",
         Break::Write,
         "",
         "[1, 2]",
         {"configuration Config/apps.json is broken: the file must hold one JSON object"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old folder has to go first. fs::copy without an overwrite option fails on files that
        // exist, and a file damaged by the previous case must not survive into this one.
        fs::remove_all(folder_ / "resources");
        fs::copy(shipped, folder_ / "resources", fs::copy_options::recursive);
        // Emptied too, so that nothing saved by an earlier run can change how this one starts.
        fs::remove_all(folder_ / "data");
        fs::create_directories(folder_ / "data");
        Apply(c, folder_ / "resources" / c.file);
        const GameRun run = RunGame(c.args);
        // Kept apart from the exit code, so that a run that was killed or crashed is told from one
        // that ended with the wrong code.
        EXPECT_TRUE(run.exited) << "the game did not exit by itself:\n" << run.output;
        // Exactly 1, not merely non-zero, so that a failure of another kind with its own exit code
        // does not pass for a reported fault.
        EXPECT_EQ(run.code, 1) << run.output;
        // The fragments must share one line. A file name in one message and the reason in another
        // would not tell the reader which file to mend.
        EXPECT_TRUE(run.HasLine(c.line)) << "no line with all of the expected words; the output:\n"
                                         << run.output;
    }
}

}  // namespace
