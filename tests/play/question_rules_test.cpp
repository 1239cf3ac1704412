// How a row of the question table becomes what the player sees and presses: its kind, its texts,
// the word puzzle's lines and tiles, the shuffled choices, the stage line and the markers and
// buttons around them. Small rows of our own stand in for a stage of the shipped table, so each
// case shows the rule it is about.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/support/play_fixture.h"

namespace {

using play_testing::PlayTest;
using play_testing::Syllables;

// One row of the question table, cells as the table reader gives them.
struct Row {
    std::string title, quest;
    CsvValue answer;
    std::string adhint, incorr1, incorr2, incorr3;
};

CsvRow ToCsv(const Row& r) {
    return {{"image", std::string()}, {"title", r.title},    {"quest", r.quest},
            {"answer", r.answer},     {"adhint", r.adhint},  {"incorr1", r.incorr1},
            {"incorr2", r.incorr2},   {"incorr3", r.incorr3}};
}

const Row kWord{"동물", "빨간 과일", std::string("사과"), "", "", "", ""};

class QuestionRules : public PlayTest {
protected:
    // Puts `rows` (up to five) at the start of stage `stage` and enters that stage, the newest one,
    // at `step`. The run starts at the menu, as a player's does.
    void Enter(const std::vector<Row>& rows, int step = 0, int stage = 1) {
        if (!UtilController::instance) game().Start("Main");
        const size_t first = static_cast<size_t>(std::max(stage - 1, 0) * Globals::MAX_STEP);
        for (size_t i = 0; i < rows.size(); ++i) util().quizData.at(first + i) = ToCsv(rows[i]);
        save().nowStage = stage;
        save().lastStage = std::max(stage, 1);
        save().lastStep = step;
        game().engine().LoadScene("Game");
        game().Frames(2);
        ASSERT_NE(play(), nullptr);
    }
    std::string Shown(engine::Text* t) {
        return t->gameObject()->activeInHierarchy() ? t->text : "<hidden>";
    }
    bool Pressable(engine::GameObject* button) {
        return button->activeInHierarchy() && button->GetComponent<engine::Button>()->interactable;
    }
    std::vector<std::string> ChoiceLabels() {
        std::vector<std::string> out;
        for (auto* b : play()->buttonQuests1) out.push_back(LabelOf(b));
        return out;
    }
};

TEST_F(QuestionRules, ARowsKindItsTextsAndItsChoiceLabels) {
    NoAdsFill();
    struct Case {
        const char* what;
        Row row;
        int kind;
        std::string quest;                // as drawn
        std::vector<std::string> labels;  // kind 1: the four labels in any order
        std::string hint;                 // the advert hint once revealed
    };
    const Case cases[] = {
        {"four choices come before O/X, even with the answer 0",
         {"", "숫자~고르기", int32_t{0}, "힌트~하나", "하나", "둘", "셋"},
         1,
         "[문제] 숫자,고르기",
         {"0", "하나", "둘", "셋"},
         "힌트,하나"},
        {"a choice label keeps its commas",
         {"", "과일", std::string("사~과"), "", "배~감", "귤", "밤"},
         1,
         "[문제] 과일",
         {"사,과", "배,감", "귤", "밤"},
         ""},
        {"O/X: the answer 1 without wrong choices",
         {"", "참~거짓", int32_t{1}, "힌트~둘", "", "", ""},
         2,
         "[문제] 참,거짓",
         {},
         "힌트,둘"},
        {"O/X: the answer 0 read as text",
         {"", "맞나요", std::string("0"), "", "", "", ""},
         2,
         "[문제] 맞나요",
         {},
         ""},
        {"any other answer is a word puzzle, its question without the prefix",
         {"", "빨간~과일", std::string("사과"), "", "", "", ""},
         0,
         "빨간,과일",
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter({c.row});
        const StageQuizData& q = play()->NowQuestData;
        EXPECT_EQ(q.Type, c.kind);
        EXPECT_EQ(q.Answer, TextOf(c.row.answer));  // the answer keeps its "~"
        engine::GameObject* panels[] = {play()->GameType0, play()->GameType1, play()->GameType2};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(panels[k]->activeSelf(), k == c.kind) << "panel " << k;
        engine::Text* quest = c.kind == 0   ? play()->textQuest0
                              : c.kind == 1 ? play()->textQuest1
                                            : play()->textQuest2;
        EXPECT_EQ(Shown(quest), c.quest);
        EXPECT_TRUE(game().HasText(c.quest));
        if (c.kind == 1) {
            std::vector<std::string> shown;
            const auto labels = ChoiceLabels();
            for (size_t p = 0; p < labels.size(); ++p) {
                const std::string number = std::to_string(p + 1) + ". ";
                ASSERT_EQ(labels[p].rfind(number, 0), 0u) << labels[p];
                shown.push_back(labels[p].substr(number.size()));
            }
            std::vector<std::string> want = c.labels;
            std::sort(shown.begin(), shown.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(shown, want);
        }
        if (!c.hint.empty()) {
            engine::GameObject* button =
                c.kind == 1 ? play()->buttonAdHint1 : play()->buttonAdHint2;
            TapObject(button);
            game().Seconds(1.1);
            EXPECT_EQ(LabelOf(button), c.hint);
        }
    }
}

TEST_F(QuestionRules, TheStageLineNamesTheStageAndTheStepFromOne) {
    struct Case {
        int stage, step;
        std::string line;
    };
    for (const Case& c :
         {Case{12, 2, "[12-3]"}, Case{1, 0, "[1-1]"}, Case{7, 4, "[7-5]"}, Case{0, 0, "[0-1]"}}) {
        SCOPED_TRACE(c.line);
        Enter({kWord, kWord, kWord, kWord, kWord}, c.step, c.stage);
        game().Frames(1);
        EXPECT_EQ(play()->stageText->text, c.line);
        EXPECT_TRUE(game().HasText(c.line));
    }
}

TEST_F(QuestionRules, TheWordPuzzlesConsonantTitleAndStageLines) {
    struct Case {
        const char* what;
        std::string title, answer;
        int step;
        std::string onset, titleLine;
    };
    const Case cases[] = {
        {"two syllables, each consonant followed by a space", "동물", "사과", 0, "ㅅ ㄱ ",
         "[동물퀴즈]  1/5"},
        {"seven syllables, none after the seventh", "", "가나다라마바사", 3, "ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅅ",
         "4/5       "},
        {"a doubled consonant", "속담", "까치", 4, "ㄲ ㅊ ", "[속담퀴즈]  5/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Row> stage(5, kWord);
        stage[static_cast<size_t>(c.step)] = Row{c.title, "문제", c.answer, "", "", "", ""};
        Enter(stage, c.step, 3);
        EXPECT_EQ(Shown(play()->textOnset), c.onset);
        EXPECT_EQ(Shown(play()->textQuizTitle), c.titleLine);
        EXPECT_EQ(Shown(play()->textStageInfo), "[3판]");
        EXPECT_TRUE(game().HasText(c.titleLine.substr(0, c.titleLine.find_last_not_of(' ') + 1)));
        const size_t length = Syllables(c.answer).size();
        for (size_t i = 0; i < play()->buttonAnswers0.size(); ++i)
            EXPECT_EQ(play()->buttonAnswers0[i]->activeSelf(), i < length) << "slot " << i;
    }
}

// Every fill offers the focused syllable once among fourteen others, all from the first thirty
// cells of that syllable's consonant column, sorted; over many fills every one of those cells
// turns up.
TEST_F(QuestionRules, TilesComeFromTheFocusedSyllablesConsonantColumn) {
    const std::string answer = "사과나무";
    Enter({Row{"", "나무", answer, "", "", "", ""}});
    const auto syllables = Syllables(answer);
    for (size_t slot = 0; slot < syllables.size(); ++slot) {
        const std::string s = syllables[slot];
        SCOPED_TRACE(s);
        const std::string column = "data" + std::to_string(UtilController::getOnset(s));
        std::set<std::string> cells;
        for (size_t r = 0; r < 30; ++r)
            if (const std::string cell = CellText(util().hangulList.at(r), column); cell != s)
                cells.insert(cell);
        ASSERT_GE(cells.size(), 14u);
        std::set<std::string> seen;
        for (int fill = 0; fill < 40; ++fill) {
            TapObject(play()->buttonAnswers0.at(slot));  // empties and focuses the slot: a new fill
            ASSERT_EQ(play()->focusAnswerIndex, static_cast<int>(slot));
            std::vector<std::string> labels;
            for (auto* tile : play()->buttonQuests0) labels.push_back(LabelOf(tile));
            EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end()));
            EXPECT_EQ(std::count(labels.begin(), labels.end(), s), 1);
            for (const std::string& label : labels) {
                if (label == s) continue;
                EXPECT_TRUE(cells.count(label)) << label << " is not a cell of " << column;
                seen.insert(label);
            }
        }
        EXPECT_EQ(seen, cells);
    }
}

// The right label lands where AnswerNo says, the buttons are numbered 1 to 4 in order, and over
// many draws every one of the 24 orders of the labels comes up.
TEST_F(QuestionRules, FourChoicesAreShuffledIntoEveryOrder) {
    NoAdsFill();
    game().backend().SetStep(1.0 / 30);
    Enter({Row{"", "고르세요", std::string("정답"), "", "오답가", "오답나", "오답다"}});
    std::set<std::vector<std::string>> orders;
    for (int draw = 0; draw < 400 && orders.size() < 24; ++draw) {
        const auto labels = ChoiceLabels();
        const int at = play()->NowQuestData.AnswerNo;
        ASSERT_GE(at, 0);
        ASSERT_LT(at, 4);
        EXPECT_EQ(labels.at(static_cast<size_t>(at)), std::to_string(at + 1) + ". 정답");
        std::vector<std::string> order;
        for (size_t p = 0; p < labels.size(); ++p) {
            ASSERT_EQ(labels[p].rfind(std::to_string(p + 1) + ". ", 0), 0u) << labels[p];
            order.push_back(labels[p].substr(3));
        }
        orders.insert(order);
        Answer(false);  // the same question comes back, drawn afresh
        game().Seconds(1.6);
        ASSERT_EQ(play()->gameStep, 0);
    }
    EXPECT_EQ(orders.size(), 24u);
}

// An interstitial hint locks the advert-hint buttons until the next question is drawn.
TEST_F(QuestionRules, TheInterstitialHintLocksTheHintButtonsUntilTheNextQuestion) {
    const Row choice{"", "고르세요", std::string("정답"), "힌트", "가", "나", "다"};
    Enter({choice, choice});
    network().CompleteLoadsNow();
    play()->InterstitialHintByAD(true);
    game().Seconds(1.1);
    for (auto* b : {play()->buttonAdHint0, play()->buttonAdHint1, play()->buttonAdHint2})
        EXPECT_EQ(LabelOf(b), "힌트");
    ASSERT_TRUE(ADMobManager::instance->isLoadInterstitial());
    TapObject(play()->buttonAdHint1);
    EXPECT_FALSE(network().ShowingInterstitial()) << "a locked hint asked for an advertisement";

    AnswerRightAndWait();
    ASSERT_EQ(play()->gameStep, 1);
    network().CompleteLoadsNow();
    TapObject(play()->buttonAdHint1);
    EXPECT_TRUE(network().ShowingInterstitial()) << "the next question's hint is still locked";
}

// The word puzzle's advert-hint button needs an interstitial, its one-syllable button a video,
// each looked at every three seconds.
TEST_F(QuestionRules, EachWordPuzzleHintButtonWaitsForItsOwnKindOfAdvertisement) {
    ads::SimulatedNetwork::settings.latency = 1000;  // a reload never finishes during the test
    Enter({Row{"", "나무", std::string("사과나무"), "힌트", "", "", ""}});
    network().CompleteLoadsNow();
    game().Seconds(3.1);
    EXPECT_TRUE(Pressable(play()->buttonAdHint0));
    EXPECT_TRUE(Pressable(play()->buttonHintOneWord0));

    TapObject(play()->buttonHintOneWord0);
    ASSERT_TRUE(network().ShowingVideo());
    network().WatchToEnd();
    game().Seconds(3.1);
    EXPECT_TRUE(Pressable(play()->buttonAdHint0)) << "an interstitial is still loaded";
    EXPECT_FALSE(Pressable(play()->buttonHintOneWord0)) << "no video is loaded";

    TapObject(play()->buttonAdHint0);
    ASSERT_TRUE(network().ShowingInterstitial());
    network().CloseInterstitial();
    game().Seconds(3.1);
    EXPECT_FALSE(Pressable(play()->buttonAdHint0));
    EXPECT_FALSE(Pressable(play()->buttonHintOneWord0));
}

TEST_F(QuestionRules, TheUpgradeMarkerShowsOnlyAboveTheCost) {
    Enter({kWord});
    save().level = 9;
    save().enchatExpLevel = 3;
    const int cost = UtilController::calcNeedGold(save().enchatExpLevel);
    struct Case {
        int gold;
        bool shown;
    };
    for (const Case& c : {Case{cost - 1, false}, Case{cost, false}, Case{cost + 1, true}}) {
        SCOPED_TRACE(c.gold);
        save().gold = c.gold;
        game().Frames(1);
        EXPECT_EQ(play()->goldLevelUp->activeSelf(), c.shown);
    }
}

// Back leaves play without saving; the close button saves first.
TEST_F(QuestionRules, BackLeavesWithoutSavingAndTheCloseButtonSaves) {
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "Back" : "close button");
        Enter({kWord});
        const int before = SavedRecord().value("gold", -1);
        save().gold = before + 123;
        if (back)
            game().driver().HoldBack(1);
        else
            ASSERT_TRUE(game().TapPath("Canvas/ButtonClose"));
        game().Frames(2);
        EXPECT_EQ(game().engine().sceneName(), "Main");
        EXPECT_EQ(SavedRecord().value("gold", -1), back ? before : before + 123);
    }
}

}  // namespace
