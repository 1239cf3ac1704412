// The save file: its exact bytes, the rules of reading it back, and what start-up does with it.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "data/save_data.h"
#include "data/util_controller.h"
#include "engine/ui/widget_layer.h"
#include "tests/support/game_fixture.h"

namespace {

// Reads in binary so that no byte is translated before a comparison. A file that can't be opened
// gives an empty string, not an error, so callers for whom a missing file matters must check for
// that themselves.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The record behind the golden file: a change to any value here changes the bytes that
// known_record.dat must hold. The other tests take it as a base and alter single fields.
SaveData KnownRecord() {
    SaveData d;
    // The text holds a quote, a backslash, control characters, Korean letters and a character
    // outside the 16-bit range, so it exercises many escapes at once. The zero byte is appended as
    // its own std::string because a zero inside the literal would end the text there.
    d.LastGameTime =
        "2026. 12. 23. 오후 3:04:05 \"q\" \\ \a\b\f\n\r\t" + std::string(1, '\0') + "😀";
    d.level = 3;
    d.motion = 2;
    d.gold = -20;
    d.exp = 109.9999f;
    d.nowStage = 12;
    d.lastStage = 12;
    d.levelUpNotice = true;
    d.bStageQuizData = true;
    d.stageArray[0].clear = true;
    d.stageArray[0].getExp = 55;
    d.stageArray[0].getGold = 3;
    // Fills slots 0 to 4 with 5 to 9 and leaves the rest of the list at its default.
    for (int b = 0; b < 5; ++b) d.stageArray[1].quizIndexList[b] = 5 + b;
    d.lastStep = 3;
    return d;
}

TEST(SaveFile, MatchesTheGoldenBytes) {
    const std::string golden =
        ReadAll(std::filesystem::path(CHOSEONG_TEST_DATA) / "data" / "golden" / "known_record.dat");
    // A missing golden file reads as an empty string; stopping here tells that apart from a real
    // difference in the bytes.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(SaveDataToFile(KnownRecord()), golden);
}

TEST(SaveFile, FormatsOfNumbersAndStrings) {
    EXPECT_EQ(FormatSaveFloat(0), "0.0");
    EXPECT_EQ(FormatSaveFloat(55), "55.0");
    EXPECT_EQ(FormatSaveFloat(1.5f), "1.5");
    // Floats are written with up to 15 significant digits of their exact value. The float nearest
    // 109.9999 is 109.99990081787109..., which gives 109.999900817871, and the float nearest 1e20
    // shows its own rounding error in the same way.
    EXPECT_EQ(FormatSaveFloat(109.9999f), "109.999900817871");
    EXPECT_EQ(FormatSaveFloat(1e20f), "1.00000002004088E+20");
    EXPECT_EQ(EscapeSaveString("가"), "\"\\uac00\"");
    EXPECT_EQ(EscapeSaveString("😀"), "\"\\ud83d\\ude00\"");
    EXPECT_EQ(EscapeSaveString(std::string("\a") + '\0' + "\\\""), "\"\\a\\0\\\\\\\"\"");
    const std::string bytes = SaveDataToFile(SaveData());
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const std::string head =
        "{\"LastGameTime\":\"\",\"level\":1,\"motion\":1,\"gold\":0,\"exp\":0.0,";
    EXPECT_EQ(bytes.substr(3, head.size()), head);
    // Starts after the three bytes of the byte-order mark, the only ones allowed above ASCII; all
    // other text must have been escaped.
    for (size_t i = 3; i < bytes.size(); ++i) ASSERT_LT(static_cast<unsigned char>(bytes[i]), 0x80);
    SaveData numbers;
    // The values sit on both sides of each change in digit count up to four digits, with both
    // signs, and end at the 32-bit limits, where INT32_MIN has no positive counterpart. The list
    // now has 14 entries, and the expected text closes right after them: the writer follows the
    // list's real length and doesn't pad it.
    numbers.stageArray[0].quizIndexList = {0,    7,  10,  99,   100,   499,       999,
                                           1000, -1, -10, -999, -1000, INT32_MAX, INT32_MIN};
    EXPECT_NE(SaveDataToFile(numbers).find("\"quizIndexList\":[0,7,10,99,100,499,999,1000,-1,-10,-"
                                           "999,-1000,2147483647,-2147483648]"),
              std::string::npos);
}

// A sum that overflowed (or went NaN) in play is written as a number the reader takes back, so
// the next start keeps the whole record instead of setting it aside.
TEST(SaveFile, NumbersBeyondTheFloatRangeAreWrittenAsTheLargestFloat) {
    const float inf = std::numeric_limits<float>::infinity();
    // Infinity keeps its sign and becomes the largest float, while NaN has no nearest number and
    // becomes zero.
    EXPECT_EQ(FormatSaveFloat(inf), "3.40282346638529E+38");
    EXPECT_EQ(FormatSaveFloat(-inf), "-3.40282346638529E+38");
    EXPECT_EQ(FormatSaveFloat(std::numeric_limits<float>::quiet_NaN()), "0.0");
    SaveData d = KnownRecord();
    d.exp = inf;
    d.stageArray[3].getExp = inf;
    auto back = SaveDataFromFile(SaveDataToFile(d));
    ASSERT_TRUE(back.has_value());
    // The 15 digits written, 3.40282346638529E+38, are slightly more than the largest float when
    // read as a double. The reader must round that to the nearest float; a plain comparison with
    // the maximum would reject the number and lose the value.
    EXPECT_EQ(back->exp, std::numeric_limits<float>::max());
    EXPECT_EQ(back->stageArray[3].getExp, std::numeric_limits<float>::max());
    EXPECT_EQ(back->level, d.level);
}

// Fifteen digits are more than the nine a float needs to come back exactly, so the whole record
// can be compared for equality, fractions included.
TEST(SaveFile, ReadsBackEverythingItWrites) {
    auto back = SaveDataFromFile(SaveDataToFile(KnownRecord()));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, KnownRecord());
}

TEST(SaveFile, OverlaysTheFileOnTheDefaults) {
    // Ten stage entries, no lastStep, an unknown member, a short quiz list.
    std::string text = "{\"level\":4,\"unknown\":[1,2],\"stageArray\":[";
    // Each of the ten entries leaves out the gold and experience members and gives a list of one
    // number, so defaults have to fill gaps inside an entry as well as after the last one.
    for (int i = 0; i < 10; ++i)
        text += std::string(i ? "," : "") + "{\"clear\":true,\"quizIndexList\":[9]}";
    text += "]}";
    auto d = SaveDataFromFile(text);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->level, 4);
    EXPECT_EQ(d->lastStep, 0);
    // The file's ten entries are laid over the hundred default ones and don't replace the array:
    // entry 9 comes from the file, entry 10 is still the default. The question list works alike,
    // with 9 in slot 0 and -1 from slot 1 on.
    ASSERT_EQ(d->stageArray.size(), 100u);
    EXPECT_TRUE(d->stageArray[9].clear);
    EXPECT_FALSE(d->stageArray[10].clear);
    EXPECT_EQ(d->stageArray[0].quizIndexList[0], 9);
    EXPECT_EQ(d->stageArray[0].quizIndexList[1], -1);
    EXPECT_EQ(d->stageArray[0].quizIndexList.size(), 100u);
    // Broken JSON and sound JSON whose top level isn't an object both give no record, rather than
    // a default one.
    EXPECT_FALSE(SaveDataFromFile("{not json").has_value());
    EXPECT_FALSE(SaveDataFromFile("[1,2]").has_value());
}

// Files in the writer's own form are read by a shortcut; one space after the opening brace sends
// the same file through the general reader. Both must give the same record and the same notes.
TEST(SaveFile, TheWritersOwnFormReadsAsTheGeneralReaderReadsIt) {
    // Dates without escapes take the place of the known record's text; the record with escapes is
    // a case of its own below.
    SaveData plain = KnownRecord();
    plain.LastGameTime = "2026-12-23 15:04:05";
    plain.dailyPaid = "2026-12-22";
    plain.stageArray[7].getExp = 1e-5f;
    plain.stageArray[8].getExp = -0.0f;
    // The writer puts these values into the file unchecked, so it is the two ways of reading that
    // must agree on what becomes of them and on the notes about them.
    SaveData outOfRange = plain;
    outOfRange.level = 99;
    outOfRange.motion = 0;
    outOfRange.gold = 2'000'000'000;
    outOfRange.exp = -3;
    outOfRange.nowStage = 0;
    outOfRange.lastStep = 7;
    outOfRange.stageArray[2].getGold = -3;
    outOfRange.stageArray[2].quizIndexList[4] = 9999;
    outOfRange.stageArray[3].quizIndexList[0] = -5;
    const std::string fresh = SaveDataToFile(SaveData());
    // Replaces the first match in a new record's bytes. If the writer's form changes and the text
    // to replace is gone, the test fails here instead of quietly comparing an unedited file.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = fresh;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // Stops inside the open question list, so each case adds its own numbers and closing brackets.
    const std::string firstStage =
        "{\"clear\":false,\"getGold\":0,\"getExp\":0.0,\"quizIndexList\":[";
    // The question list of a new record as the writer prints it, without brackets: \-1 once for
    // each of MAX_STAGE entries, with commas between. Adding one more makes a list that is one too
    // long.
    const std::string minusOnes = [] {
        std::string list;
        for (int i = 0; i < Globals::MAX_STAGE; ++i) list += i ? ",-1" : "-1";
        return list;
    }();
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a new record", fresh},
        {"a played record", SaveDataToFile(plain)},
        {"values out of range", SaveDataToFile(outOfRange)},
        {"texts with escapes", SaveDataToFile(KnownRecord())},
        {"no byte-order mark", fresh.substr(3)},
        {"a number beyond 32 bits", edited("\"level\":1,", "\"level\":2147483648,")},
        {"the smallest 32-bit number", edited("\"gold\":0,", "\"gold\":-2147483648,")},
        {"minus zero", edited("\"gold\":0,", "\"gold\":-0,")},
        {"a leading zero", edited("\"level\":1,", "\"level\":01,")},
        {"a whole number for a float", edited("\"exp\":0.0,", "\"exp\":5,")},
        {"a float for a whole number", edited("\"level\":1,", "\"level\":1.0,")},
        {"a float beyond the float range", edited("\"exp\":0.0,", "\"exp\":1E+39,")},
        {"a float below the smallest", edited("\"exp\":0.0,", "\"exp\":1e-60,")},
        {"a dot without digits", edited("\"exp\":0.0,", "\"exp\":0.,")},
        {"a text for a number", edited("\"level\":1,", "\"level\":\"1\",")},
        {"a number for a flag", edited("\"levelUpNotice\":false", "\"levelUpNotice\":0")},
        {"two stages", fresh.substr(0, fresh.find("\"stageArray\":[")) + "\"stageArray\":[" +
                           firstStage + "3]}," + firstStage + "]}],\"version\":0,\"lastStep\":1}"},
        {"no stages",
         edited(fresh.substr(fresh.find("\"stageArray\":["),
                             fresh.find("],\"version\"") + 1 - fresh.find("\"stageArray\":[")),
                "\"stageArray\":[]")},
        {"a stage too many", edited("\"stageArray\":[", "\"stageArray\":[" + firstStage + "]},")},
        {"a question list too long", edited(minusOnes + "]", minusOnes + ",-1]")},
        {"a text with a byte above ASCII",
         edited("\"LastGameTime\":\"\"", "\"LastGameTime\":\"\xEA\xB0\x80\"")},
        {"something after the record", fresh + "x"},
        {"space after the record", fresh + " "},
        {"a cut file", fresh.substr(0, fresh.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string spaced = c.bytes;
        // Searching for the brace, rather than using a fixed position, puts the space in the right
        // place both with and without the byte-order mark.
        spaced.insert(spaced.find('{') + 1, " ");
        std::vector<std::string> notes, spacedNotes;
        const auto record = SaveDataFromFile(c.bytes, nullptr, &notes);
        const auto general = SaveDataFromFile(spaced, nullptr, &spacedNotes);
        // Must stop the test on a difference, since the next step reads both records once the
        // first is known to exist. When both are refused, the notes are still compared.
        ASSERT_EQ(record.has_value(), general.has_value());
        if (record) {
            EXPECT_TRUE(*record == *general);
        }
        EXPECT_EQ(notes, spacedNotes);
    }
    // Saves follow each other with one stage changed by a number or the sign of a zero: every
    // save and every read holds the record as it is now.
    SaveData next = plain;
    // The stage starts with minus zero, so the sign is set in rounds 0 and 2 and clear in round 1.
    // The question number becomes 10 after the first round and 11 after the second.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto back = SaveDataFromFile(SaveDataToFile(next));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, next);
        // Minus zero equals zero in a float comparison, so a lost sign has to be looked for
        // separately.
        EXPECT_EQ(std::signbit(back->stageArray[8].getExp), round % 2 == 0);
        next.stageArray[8].getExp = round % 2 ? -0.0f : 0.0f;
        next.stageArray[1].quizIndexList[2] = 10 + round;
    }
}

class StartUp : public testing_support::GameTest {
protected:
    // Loading must be finished when Instantiate returns, because the tests read mySaveData at once
    // without running a frame. The engine owns the object; after a Restart, call this again and
    // use the new pointer.
    UtilController* StartService() {
        auto o = std::make_unique<engine::GameObject>("Util");
        o->AddComponent<UtilController>()->SetClassName("UtilController");
        game().engine().Instantiate(std::move(o));
        return UtilController::instance;
    }
    // Replaces the whole file, and the temporary stream closes it at the end of the statement.
    // Call it before StartService, which is when the save is read.
    void WriteSave(const std::string& text) {
        std::ofstream(folder_ / "mySave.dat", std::ios::binary) << text;
    }
};

TEST_F(StartUp, FirstStartWritesTheQuestionOrderAndSecondStartKeepsIt) {
    UtilController* u = StartService();
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->mySaveData.bStageQuizData);
    // With five questions to a stage, entry 1 holds 5 to 9: its last used slot, 4, is 1 * 5 + 4 =
    // 9, and slot 5 stays at -1.
    EXPECT_EQ(u->mySaveData.stageArray[1].quizIndexList[4], 9);
    EXPECT_EQ(u->mySaveData.stageArray[1].quizIndexList[5], -1);
    const std::string first = ReadAll(folder_ / "mySave.dat");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(game().backend().headlessPlatform().targetFrameRate, 60);
    game().Restart("Empty");
    u = StartService();
    // Identical bytes mean that the second start neither drew up a new order nor changed anything
    // else in the record.
    EXPECT_EQ(ReadAll(folder_ / "mySave.dat"), first);
    EXPECT_EQ(u->quizData.size(), 500u);
}

TEST_F(StartUp, LoadRules) {
    // Each row reads its own level and step, so a field read from the wrong key, or kept at its
    // default, shows.
    struct Case {
        std::string file;
        int lastStep;
        int level;
    };
    // The rows show two different rules. A lastStep outside 0 to 4 goes back to 0, so 5 gives 0
    // and not 4, while a level is held between 1 and 25, so 40 gives 25. A missing member keeps
    // its default.
    const Case cases[] = {
        {"{\"level\":3,\"lastStep\":7}", 0, 3},
        {"{\"level\":7,\"lastStep\":-1}", 0, 7},
        {"{\"level\":12,\"lastStep\":4}", 4, 12},
        {"{\"level\":2,\"lastStep\":5}", 0, 2},
        {"{\"level\":25,\"lastStep\":2}", 2, 25},
        {"{\"lastStep\":3}", 3, 1},
        // A level outside the motion table's rows is brought to its nearest end.
        {"{\"level\":0,\"lastStep\":1}", 1, 1},
        {"{\"level\":40}", 0, 25},
    };
    for (const Case& c : cases) {
        WriteSave("\xEF\xBB\xBF" + c.file);
        // The file is written first and the game restarted after it, so that each row is loaded by
        // a new controller.
        game().Restart("Empty");
        UtilController* u = StartService();
        EXPECT_EQ(u->mySaveData.lastStep, c.lastStep) << c.file;
        EXPECT_EQ(u->mySaveData.level, c.level) << c.file;
    }
}

TEST_F(StartUp, AnUnreadableSaveIsKeptAsideAndDefaultsLoad) {
    WriteSave("{\"level\": 9, broken");
    UtilController* u = StartService();
    // The broken text does hold a level of 9, but nothing is taken from a file that fails to
    // parse.
    EXPECT_EQ(u->mySaveData.level, 1);
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(folder_))
        if (e.path().filename().string().rfind("mySave.dat.unreadable-", 0) == 0) {
            ++aside;
            EXPECT_EQ(ReadAll(e.path()), "{\"level\": 9, broken");
        }
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(game().engine().log().Contains("is unreadable"));
}

TEST_F(StartUp, SwitchesComeFromThePreferences) {
    // Set before the service starts, since the switches are read at that point. The effect switch
    // isn't set here and comes out as 1.
    game().engine().prefs().SetInt("OptionMusic", 0);
    StartService();
    EXPECT_EQ(Globals::nOptionMusic, 0);
    EXPECT_EQ(Globals::nOptionEffect, 1);
}

TEST_F(StartUp, ClearPrefsDeletesFilesButKeepsTheRecordInMemory) {
    UtilController* u = StartService();
    u->mySaveData.gold = 77;
    u->clearPrefs();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "mySave.dat"));
    EXPECT_TRUE(game().engine().log().Contains("Delete All Data Of SaveData!!"));
    // Only the files were deleted, so the next save writes the record still in memory, gold
    // included, back to disk.
    u->savePrefs();
    EXPECT_NE(ReadAll(folder_ / "mySave.dat").find("\"gold\":77"), std::string::npos);
}

TEST_F(StartUp, AFailedWriteKeepsThePreviousFile) {
    UtilController* u = StartService();
    const std::string before = ReadAll(folder_ / "mySave.dat");
    u->mySaveData.gold = 5;
    {
        // A full record, with its hundred stages of a hundred numbers each, is far longer than
        // 1000 bytes, so the write can't complete. The block ends the limit before the checks
        // below.
        testing_support::FileSizeLimit limit(1000);
        u->savePrefs();
    }
    EXPECT_EQ(ReadAll(folder_ / "mySave.dat"), before);
    EXPECT_TRUE(game().engine().log().Contains("save failed"));
}

// Builds an engine of its own instead of using the fixture's, because its resource folder must
// hold an empty scene and no tables at all.
TEST_F(StartUp, AMissingTableEndsTheRunWithOneLine) {
    auto empty = testing_support::MakeTempFolder("noresources");
    std::filesystem::create_directories(empty / "Scenes");
    std::ofstream(empty / "Scenes" / "Empty.json") << "{\"objects\":[]}";
    engine::HeadlessBackend backend;
    engine::EngineConfig config;
    config.ui = engine::WidgetLayer();
    // The only root, so the table can't be found anywhere else.
    config.resourceRoots = {empty};
    config.dataFolder = folder_;
    config.echoLog = false;
    engine::Engine e(backend, config);
    auto o = std::make_unique<engine::GameObject>("Util");
    o->AddComponent<UtilController>()->SetClassName("UtilController");
    e.Instantiate(std::move(o));
    e.RunFrame();
    EXPECT_FALSE(e.running());
    // The message must give both the table's name and the file that was looked for, so the two are
    // checked apart.
    EXPECT_NE(e.fatalError().find("table Data/quizdata_onset is missing: looked for"),
              std::string::npos);
    EXPECT_NE(e.fatalError().find("quizdata_onset.csv"), std::string::npos);
    std::filesystem::remove_all(empty);
}

}  // namespace
