// 오늘의 초성 played as a player plays it: from the menu by taps, through the date's five puzzles,
// to the result, its streaks across dates, the shared text and the experience it pays.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "daily/calendar.h"
#include "daily/daily_table.h"
#include "data/player_settings.h"
#include "data/util_controller.h"
#include "engine/core/utf8.h"
#include "engine/services/resources.h"
#include "engine/ui/widgets.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/simulated_network.h"
#include "play/game_window_controller.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr const char* kPlay = "Canvas/PlayPanel/";
constexpr const char* kResult = "Canvas/ResultPanel/Window/";

class DailyPlayTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        for (const daily::Puzzle& p : daily::PuzzlesOf(Sheet(), "daily.csv")) byQuest_[p.quest] = p;
    }
    void TearDown() override {
        daily::SetTodayOverride(std::nullopt);
        GameTest::TearDown();
    }
    static CsvSheet Sheet() {
        auto text =
            engine::Resources::ReadFile(testing_support::SourceResources() / "Data" / "daily.csv");
        return CSVReader::ParseSheet(text.value_or(""), engine::Engine::Current().locale());
    }

    void OnDate(const char* date) { daily::SetTodayOverride(daily::ParseDate(date)); }
    std::string TextAt(const std::string& path) {
        engine::GameObject* o = game().Find(path);
        return o && o->activeInHierarchy() ? o->GetComponent<engine::Text>()->text : "";
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = game().Find(path);
        return o && o->activeInHierarchy();
    }
    // The puzzle on screen, found in the table by the clue the player reads.
    const daily::Puzzle& Shown() {
        const std::string quest = TextAt(std::string(kPlay) + "Quest");
        EXPECT_TRUE(byQuest_.count(quest)) << "no puzzle reads \"" << quest << "\"";
        return byQuest_[quest];
    }
    // Taps the tile that shows `syllable` (or, with `avoid`, any tile that does not).
    void TapTile(const std::string& syllable, bool avoid = false) {
        for (int i = 0; i < 15; ++i) {
            char path[64];
            std::snprintf(path, sizeof path, "%sTile%02d/Text", kPlay, i);
            if ((TextAt(path) == syllable) != avoid) {
                ASSERT_TRUE(
                    game().TapPath(std::string(path).substr(0, std::string(path).size() - 5)));
                return;
            }
        }
        FAIL() << "no tile for " << syllable;
    }
    // Builds the shown word, right or with a wrong first syllable, and waits for the next.
    void Answer(bool right) {
        const std::vector<std::string> syllables = engine::SplitUtf8(Shown().answer);
        for (size_t i = 0; i < syllables.size(); ++i) TapTile(syllables[i], !right && i == 0);
        game().Seconds(3);
    }
    // Plays today's set from the menu: `marks` says which puzzles to get right.
    void PlayFromMenu(const std::string& marks) {
        game().Start("Main");
        ASSERT_TRUE(game().Tap("오늘의 초성"));
        game().Frames(2);
        ASSERT_EQ(game().engine().sceneName(), "Daily");
        for (char m : marks) Answer(m == '1');
    }
    std::map<std::string, daily::Puzzle> byQuest_;
};

TEST_F(DailyPlayTest, APlayerPlaysTheDateFromTheMenuToItsResultAndSharesIt) {
    OnDate("2026-12-24");
    game().Start("Main");
    ASSERT_TRUE(game().Tap("오늘의 초성"));
    game().Frames(2);
    ASSERT_EQ(game().engine().sceneName(), "Daily");
    EXPECT_TRUE(game().HasText("12월 24일"));
    // The date's five, easiest first.
    const std::vector<daily::Puzzle> table = daily::PuzzlesOf(Sheet(), "daily.csv");
    const auto rows = daily::RowsOfDay(*daily::ParseDate("2026-12-24"), table);
    const std::string marks = "11011";
    for (size_t k = 0; k < marks.size(); ++k) {
        EXPECT_EQ(Shown().answer, table.at(static_cast<size_t>(rows[k])).answer) << k;
        EXPECT_TRUE(game().HasText(std::to_string(k + 1) + "/5")) << k;
        const daily::Puzzle puzzle = Shown();
        if (marks[k] == '0') {
            // A miss shows the right answer in the slots and moves on by itself.
            const std::vector<std::string> syllables = engine::SplitUtf8(puzzle.answer);
            for (size_t i = 0; i < syllables.size(); ++i) TapTile(syllables[i], i == 0);
            EXPECT_EQ(TextAt(std::string(kPlay) + "RightAnswer"), "정답: " + puzzle.answer);
            EXPECT_EQ(TextAt(std::string(kPlay) + "Slot0/Text"), syllables[0]);
            // The verdict's mark leaves the right answer and the slots in sight.
            const engine::Rect mark = game().Find(std::string(kPlay) + "ResultMark")->CanvasRect();
            ASSERT_TRUE(Shown(std::string(kPlay) + "ResultMark"));
            for (const std::string& seen : {std::string("RightAnswer"), std::string("Slot0"),
                                            std::string("Slot3"), std::string("Onset")}) {
                const engine::Rect r = game().Find(std::string(kPlay) + seen)->CanvasRect();
                EXPECT_TRUE(r.x >= mark.x + mark.w || r.x + r.w <= mark.x ||
                            r.y >= mark.y + mark.h || r.y + r.h <= mark.y)
                    << "the mark covers " << seen;
            }
            game().Seconds(3);
        } else {
            Answer(true);
        }
    }
    ASSERT_TRUE(Shown(std::string(kResult) + "Score"));
    EXPECT_EQ(TextAt(std::string(kResult) + "Score"), "4/5");
    EXPECT_EQ(TextAt(std::string(kResult) + "Statistics"), "플레이 1일   연속 1일   최고 1일");
    EXPECT_EQ(TextAt(std::string(kResult) + "Bar4/Count"), "1");
    EXPECT_EQ(TextAt(std::string(kResult) + "Bar5/Count"), "0");
    // Each square tells right from wrong by its mark too, drawn clear of the square's colour.
    auto luminance = [](const engine::Color& c) {
        auto lin = [](float v) {
            return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    for (size_t k = 0; k < marks.size(); ++k) {
        const engine::GameObject* square =
            game().Find(std::string(kResult) + "Square" + std::to_string(k));
        const engine::GameObject* mark =
            game().Find(std::string(kResult) + "Square" + std::to_string(k) + "/Mark");
        const engine::DrawCommand* fill = nullptr;
        const engine::DrawCommand* glyph = nullptr;
        for (const auto& cmd : game().engine().displayList().commands) {
            if (cmd.source == square) fill = &cmd;
            if (cmd.source == mark && cmd.kind == engine::DrawCommand::Kind::Text) glyph = &cmd;
        }
        ASSERT_TRUE(fill && glyph) << k;
        EXPECT_EQ(glyph->text, marks[k] == '1' ? "O" : "X") << k;
        const float a = luminance(fill->color), b = luminance(glyph->color);
        EXPECT_GE((std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f), 4.5f) << k;
    }

    ASSERT_TRUE(game().Tap("결과 공유"));
    ASSERT_EQ(game().backend().headlessPlatform().shares.size(), 1u);
    const std::string shared = game().backend().headlessPlatform().shares.back();
    EXPECT_EQ(shared, "오늘의 초성 12월 24일 4/5\n🟩🟩🟥🟩🟩\n연속 1일");
    for (size_t k = 0; k < marks.size(); ++k)
        EXPECT_EQ(shared.find(table.at(static_cast<size_t>(rows[k])).answer), std::string::npos);

    ASSERT_TRUE(game().Tap("메뉴로"));
    game().Frames(2);
    EXPECT_EQ(game().engine().sceneName(), "Main");
}

TEST_F(DailyPlayTest, AMissVibratesOnlyWhileThePlayerLeavesVibrationOn) {
    struct Case {
        const char* date;
        int vibrationSetting;
        int vibrations;  // for one miss and one right answer
    } cases[] = {{"2026-12-24", 1, 1}, {"2026-12-25", 0, 0}};
    for (const Case& c : cases) {
        OnDate(c.date);
        game().Restart("Main");
        game().engine().prefs().SetInt(player_settings::kVibrationKey, c.vibrationSetting);
        const int before = game().backend().headlessPlatform().vibrations;
        PlayFromMenu("01");
        EXPECT_EQ(game().backend().headlessPlatform().vibrations - before, c.vibrations)
            << "vibration setting " << c.vibrationSetting;
    }
}

TEST_F(DailyPlayTest, TheStreakCountsDaysInARowAndAMissedDayEndsIt) {
    struct Day {
        const char* date;
        const char* marks;
        const char* statistics;
        const char* shared;
    } days[] = {
        {"2026-12-24", "11111", "플레이 1일   연속 1일   최고 1일", "연속 1일"},
        {"2026-12-25", "10101", "플레이 2일   연속 2일   최고 2일", "연속 2일"},  // the next day
        {"2026-12-27", "00000", "플레이 3일   연속 1일   최고 2일", "연속 1일"},  // one day missed
    };
    for (const Day& d : days) {
        OnDate(d.date);
        game().Restart("Main");
        PlayFromMenu(d.marks);
        EXPECT_EQ(TextAt(std::string(kResult) + "Statistics"), d.statistics) << d.date;
        ASSERT_TRUE(game().Tap("결과 공유"));
        const std::string shared = game().backend().headlessPlatform().shares.back();
        EXPECT_EQ(shared.substr(shared.rfind('\n') + 1), d.shared) << d.date;
    }
    EXPECT_EQ(TextAt(std::string(kResult) + "Bar0/Count"), "1");
    EXPECT_EQ(TextAt(std::string(kResult) + "Bar3/Count"), "1");
    EXPECT_EQ(TextAt(std::string(kResult) + "Bar5/Count"), "1");
}

TEST_F(DailyPlayTest, APlayedDateShowsItsResultAgainAndPaysOnlyOnce) {
    OnDate("2026-12-24");
    game().Start("Main");
    SaveData& save = UtilController::instance->mySaveData;
    const float before = save.exp;
    const float stage = UtilController::instance->getLevelExp() - save.currentStage().getExp;
    PlayFromMenu("11100");
    EXPECT_NEAR(UtilController::instance->mySaveData.exp - before, stage, 1e-3);
    EXPECT_TRUE(game().HasText("경험치 +" + std::to_string(static_cast<int>(stage))));
    // The stage itself still owes what it owed: the daily set pays beside it.
    EXPECT_EQ(UtilController::instance->mySaveData.currentStage().getExp, 0);
    const float paid = UtilController::instance->mySaveData.exp;

    game().Restart("Main");
    ASSERT_TRUE(game().Tap("오늘의 초성"));
    game().Frames(2);
    EXPECT_TRUE(Shown(std::string(kResult) + "Score"));
    EXPECT_FALSE(Shown(std::string(kPlay) + "Quest"));
    EXPECT_EQ(TextAt(std::string(kResult) + "Score"), "3/5");
    EXPECT_TRUE(game().HasText("이미 푼 날이에요"));
    EXPECT_EQ(UtilController::instance->mySaveData.exp, paid);
    // The results live in their own file; the save file keeps its members.
    const nlohmann::json saved = game().SavedRecord();
    EXPECT_FALSE(saved.contains("daily"));
    EXPECT_NEAR(saved.value("exp", 0.0), paid, 1e-3);
    EXPECT_TRUE(std::filesystem::exists(game().dataFolder() / "daily.json"));
}

TEST_F(DailyPlayTest, ASetLeftPartWayGoesOnAtItsNextPuzzleWithNoSecondTry) {
    OnDate("2026-12-24");
    const std::vector<daily::Puzzle> table = daily::PuzzlesOf(Sheet(), "daily.csv");
    const auto rows = daily::RowsOfDay(*daily::ParseDate("2026-12-24"), table);
    PlayFromMenu("10");  // the second one missed, its answer shown
    game().driver().HoldBack(1);
    game().Frames(2);
    ASSERT_EQ(game().engine().sceneName(), "Main");

    // The same day again: the third puzzle, not the missed one.
    game().Restart("Main");
    ASSERT_TRUE(game().Tap("오늘의 초성"));
    game().Frames(2);
    EXPECT_EQ(Shown().answer, table.at(static_cast<size_t>(rows[2])).answer);
    EXPECT_TRUE(game().HasText("3/5"));
    for (char m : std::string("111")) Answer(m == '1');
    EXPECT_EQ(TextAt(std::string(kResult) + "Score"), "4/5");
    ASSERT_TRUE(game().Tap("결과 공유"));
    EXPECT_EQ(game().backend().headlessPlatform().shares.back(),
              "오늘의 초성 12월 24일 4/5\n🟩🟥🟩🟩🟩\n연속 1일");

    // A day left unfinished is no day played: the next one starts a streak of its own.
    OnDate("2026-12-26");
    game().Restart("Main");
    PlayFromMenu("1");
    OnDate("2026-12-27");
    game().Restart("Main");
    PlayFromMenu("11111");
    EXPECT_EQ(TextAt(std::string(kResult) + "Statistics"), "플레이 2일   연속 1일   최고 1일");
}

TEST_F(DailyPlayTest, TheHintsShowThePuzzleOwnTextAndTileAndNeverLandOnTheNext) {
    OnDate("2026-12-24");
    PlayFromMenu("");
    game().Seconds(3.1);  // the advert check finds what the network has loaded
    const daily::Puzzle first = Shown();
    auto& network = ads::SimulatedNetwork::Current();
    ASSERT_TRUE(game().Tap("광고 보고 힌트"));
    ASSERT_TRUE(network.ShowingInterstitial());
    network.FailNextLoad();  // no advert after this one for a while
    network.CloseInterstitial();
    game().Seconds(1.1);
    EXPECT_EQ(TextAt(std::string(kPlay) + "ButtonAdHint/Text"), first.adhint);
    // The hint on show stays pressable with no advert loaded, and a press asks for none.
    game().Seconds(3.1);
    engine::GameObject* adHint = game().Find(std::string(kPlay) + "ButtonAdHint");
    EXPECT_TRUE(adHint->GetComponent<engine::Button>()->interactable);
    ADMobManager::instance->RequestInterstitial();
    network.CompleteLoadsNow();
    ASSERT_TRUE(ADMobManager::instance->isLoadInterstitial());
    ASSERT_TRUE(game().TapPath(std::string(kPlay) + "ButtonAdHint"));
    EXPECT_FALSE(network.ShowingInterstitial()) << "a second advert for the hint on show";
    // The red tile is the focused slot's syllable.
    ASSERT_TRUE(game().Tap("한 글자 힌트"));
    ASSERT_TRUE(network.ShowingVideo());
    network.WatchToEnd();
    game().Seconds(1.1);
    const std::string syllable = engine::SplitUtf8(first.answer)[0];
    int red = 0;
    for (int i = 0; i < 15; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "%sTile%02d/Text", kPlay, i);
        const engine::Text* label = game().Find(path)->GetComponent<engine::Text>();
        if (label->color.r == 1 && label->color.g == 0) {
            ++red;
            EXPECT_EQ(label->text, syllable);
        }
    }
    EXPECT_EQ(red, 1);
    Answer(true);

    // A hint asked for while the verdict is still shown is never handed to the next puzzle.
    game().Seconds(3.1);
    const daily::Puzzle second = Shown();
    for (const std::string& s : engine::SplitUtf8(second.answer)) TapTile(s);
    game().Seconds(0.7);
    ASSERT_TRUE(game().Tap("광고 보고 힌트"));
    if (network.ShowingInterstitial()) network.CloseInterstitial();
    game().Seconds(1.5);
    const daily::Puzzle third = Shown();
    ASSERT_NE(third.quest, second.quest);
    EXPECT_NE(TextAt(std::string(kPlay) + "ButtonAdHint/Text"), third.adhint);
}

TEST_F(DailyPlayTest, AJudgedWordTakesNoHintAndNoSlotLooksFocusedUntilTheNextPuzzle) {
    OnDate("2026-12-24");
    PlayFromMenu("");
    game().Seconds(3.1);  // both adverts loaded and the buttons enabled
    auto& network = ads::SimulatedNetwork::Current();
    const std::string adHint = std::string(kPlay) + "ButtonAdHint";
    const std::string oneWord = std::string(kPlay) + "ButtonHintOneWord";
    // What the last frame drew for the object at `path`: its sprite, or its colour.
    auto drawn = [&](const std::string& path) {
        const engine::GameObject* o = game().Find(path);
        for (const auto& cmd : game().engine().displayList().commands)
            if (cmd.source == o) return cmd;
        ADD_FAILURE() << "nothing drawn for " << path;
        return engine::DrawCommand{};
    };
    auto focusedSlots = [&] {
        int focused = 0;
        for (int i = 0; i < 7; ++i)
            if (Shown(std::string(kPlay) + "Slot" + std::to_string(i)) &&
                drawn(std::string(kPlay) + "Slot" + std::to_string(i)).sprite ==
                    "Images/buttons/tileYellow_26")
                ++focused;
        return focused;
    };
    const engine::Color enabled = drawn(adHint).color;
    EXPECT_EQ(focusedSlots(), 1);

    for (bool right : {true, false}) {
        const std::vector<std::string> syllables = engine::SplitUtf8(Shown().answer);
        for (size_t i = 0; i < syllables.size(); ++i) TapTile(syllables[i], !right && i == 0);
        game().Frames(1);
        EXPECT_EQ(focusedSlots(), 0) << right;
        for (const std::string& hint : {adHint, oneWord}) {
            EXPECT_LT(drawn(hint).color.a, enabled.a)
                << hint << " is drawn as if it could be pressed";
            game().TapPath(hint);
            game().Frames(1);
        }
        EXPECT_FALSE(network.ShowingInterstitial()) << right;
        EXPECT_FALSE(network.ShowingVideo()) << right;
        // The next puzzle: both hints usable again, one slot focused.
        game().Seconds(right ? 1.6 : 2.6);
        EXPECT_EQ(focusedSlots(), 1) << right;
        EXPECT_EQ(drawn(adHint).color.a, enabled.a) << right;
        EXPECT_EQ(drawn(oneWord).color.a, enabled.a) << right;
    }
    ASSERT_TRUE(game().Tap("한 글자 힌트"));
    EXPECT_TRUE(network.ShowingVideo());
}

TEST_F(DailyPlayTest, AFullBarRaisesTheLevelAndTheMenuShowsItsMarker) {
    OnDate("2026-12-24");
    game().Start("Main");
    UtilController::instance->mySaveData.exp = 99;
    PlayFromMenu("11111");
    const SaveData& save = UtilController::instance->mySaveData;
    EXPECT_EQ(save.level, 2);
    EXPECT_NEAR(save.exp, 99 + 50 - 100, 1e-3);
    EXPECT_TRUE(save.levelUpNotice);
    EXPECT_TRUE(game().HasText("레벨 업! Lv.2"));
}

}  // namespace
