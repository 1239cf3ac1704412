// What a right answer pays and when the level rises: the per-answer amounts as tables, the level-up
// window reached by answering, and the float sum of the bar fill.
#include <gtest/gtest.h>

#include "tests/support/play_fixture.h"

namespace {

using play_testing::PlayTest;
using Payments = PlayTest;

struct ExpCase {
    int level, upgrade;
    float alreadyEarned;  // getExp of the stage entry
    bool doubled;
    float perAnswer;
};

class ExperiencePerAnswer : public PlayTest, public testing::WithParamInterface<ExpCase> {};

TEST_P(ExperiencePerAnswer, IsAFifthOfWhatTheStageStillOwes) {
    const ExpCase& c = GetParam();
    EnterStage(7);
    save().level = c.level;
    save().enchatExpLevel = c.upgrade;
    save().stageArray[6].getExp = c.alreadyEarned;
    play()->bDoubleExp = c.doubled;
    EXPECT_FLOAT_EQ(GameWindowControllerTestAccess::getExpPerStep(*play()), c.perAnswer);
}

INSTANTIATE_TEST_SUITE_P(Table, ExperiencePerAnswer,
                         testing::Values(ExpCase{1, 1, 0, false, 10}, ExpCase{1, 1, 0, true, 20},
                                         ExpCase{2, 1, 0, false, 11}, ExpCase{24, 1, 0, false, 33},
                                         ExpCase{1, 2, 0, false, 11}, ExpCase{1, 1, 30, false, 4},
                                         // Paid out: nothing more, and never below nothing.
                                         ExpCase{1, 1, 50, false, 0}, ExpCase{1, 1, 80, true, 0},
                                         // A level later the stage is worth 5 more.
                                         ExpCase{2, 1, 50, false, 1}, ExpCase{1, 1, 25, true, 10}));

struct GoldCase {
    int alreadyEarned;
    int perAnswer;
};

class GoldPerAnswer : public PlayTest, public testing::WithParamInterface<GoldCase> {};

TEST_P(GoldPerAnswer, IsAFifthOfWhatTheStageStillOwesInWholeGold) {
    EnterStage(7);
    save().stageArray[6].getGold = GetParam().alreadyEarned;
    EXPECT_EQ(GameWindowControllerTestAccess::getGoldPerStep(*play()), GetParam().perAnswer);
}

INSTANTIATE_TEST_SUITE_P(Table, GoldPerAnswer,
                         testing::Values(GoldCase{0, 3}, GoldCase{5, 2}, GoldCase{10, 1},
                                         GoldCase{13, 0}, GoldCase{15, 0}, GoldCase{20, 0}));

TEST_F(Payments, PlayPaysNoGold) {
    EnterStage(7, 0, [](SaveData& s) { s.gold = 40; });
    AnswerRightAndWait();
    EXPECT_EQ(save().gold, 40);
    EXPECT_EQ(save().stageArray[6].getGold, 0);
    EXPECT_EQ(play()->goldText->text, "40");
}

// A right answer on a bar this close to full, and what the windows then show.
struct LevelCase {
    const char* name;
    int level;
    float exp;             // experience before the answer
    std::vector<int> ups;  // the level shown by each level-up window, in order
    float expAfter;        // once play has moved on
    bool notice;           // the main menu's level-up marker is raised
};

class LevelUpWindow : public PlayTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelUpWindow, OpensOncePerWholeThreshold) {
    const LevelCase& c = GetParam();
    EnterStage(7, 0, [&](SaveData& s) {
        s.level = c.level;
        s.exp = c.exp;
    });
    const std::string quest = play()->NowQuestData.Quest;
    AnswerRightAndWait();
    for (int up : c.ups) {
        ASSERT_TRUE(play()->levelUpPanel->activeSelf()) << up;
        EXPECT_EQ(save().level, up);
        EXPECT_TRUE(save().levelUpNotice);
        EXPECT_EQ(SavedRecord()["level"], up);
        const std::string name =
            CellText(util().motionInfoList.at(static_cast<size_t>(up - 1)), "cont 1");
        EXPECT_EQ(play()->textLevelup->text, "[" + std::to_string(up) + "]" +
                                                 util().GetString(E_STRING::NickName) + " " + name);
        EXPECT_EQ(play()->levelUpChar->GetComponent<engine::Animator>()->GetInteger("motionNo"),
                  up);
        // The flow waits for the window.
        game().Seconds(2);
        EXPECT_EQ(play()->gameStep, 0);
        ASSERT_TRUE(game().Tap("확인"));
    }
    EXPECT_FALSE(play()->levelUpPanel->activeSelf());
    EXPECT_EQ(save().levelUpNotice, c.notice);
    EXPECT_EQ(save().level, c.ups.empty() ? c.level : c.ups.back());
    EXPECT_NEAR(save().exp, c.expAfter, 0.05);
    // Play has moved on to the second question, its bar measured against the new level.
    EXPECT_EQ(play()->gameStep, 1);
    EXPECT_FLOAT_EQ(play()->ExpMax, UtilController::calcLevelExp(save().level));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelUpWindow,
    testing::Values(LevelCase{"JustFull", 1, 90, {2}, 0, true},
                    LevelCase{"OneShort", 1, 89.5f, {}, 99.5f, false},
                    // A surplus of a whole threshold opens the window again at once.
                    LevelCase{"TwoThresholds", 1, 220, {2, 3}, 30, true},
                    // 24 may still rise to 25, the top level.
                    LevelCase{"IntoTheTopLevel", 24, 25440, {25}, 25473 - 25469.95f, true},
                    // At the top a full bar only raises the notice, and play goes on.
                    LevelCase{"AtTheTop", 25, 28300, {}, 28300 + 34, true}),
    [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST_F(Payments, TheExperienceImageFliesUpEasingInThenFillsTheBarInTenFrames) {
    // Level 1, stage unpaid: 10 per answer. Frames are counted from the frame of the verdict.
    EnterStage(7);
    const engine::Vec3 home = play()->expImageTween->localPosition();
    struct Moment {
        int frames;
        bool flying;
        float exp;
    };
    const Moment moments[] = {{15, true, 0},  {30, true, 0},  {45, true, 0},   {59, true, 0},
                              {60, false, 1}, {61, false, 2}, {69, false, 10}, {80, false, 10}};
    Answer(true);
    int at = 0;
    for (const Moment& m : moments) {
        game().Frames(m.frames - at);
        at = m.frames;
        SCOPED_TRACE(m.frames);
        EXPECT_EQ(play()->expImageTween->activeSelf(), m.flying);
        const engine::Vec3 p = play()->expImageTween->localPosition();
        EXPECT_FLOAT_EQ(p.x, home.x);
        // Above home by 350 * t^3 after the fraction t of the one-second flight; home once landed.
        const float t = m.frames / 60.0f;
        EXPECT_NEAR(p.y - home.y, m.flying ? 350 * t * t * t : 0, 0.01);
        EXPECT_FLOAT_EQ(p.z, 0);
        EXPECT_NEAR(save().exp, m.exp, 1e-4);
        EXPECT_NEAR(play()->expSlider->GetComponent<engine::Slider>()->value, m.exp / 100, 1e-6);
        EXPECT_TRUE(game().HasText(std::to_string(static_cast<int>(m.exp + 1e-4f)) + " / 100"));
    }
    // The stage entry books the whole payment when the fill starts.
    EXPECT_FLOAT_EQ(save().stageArray[6].getExp, 10);
}

TEST_F(Payments, TenPaymentsOfElevenStayJustBelowTheLevelTwoThreshold) {
    // Level 2 pays 11 per answer in ten steps of 1.1 each; a hundred float additions leave the bar
    // a hair below 110, so the level rises only with the eleventh right answer.
    EnterStage(6, 0, [](SaveData& s) { s.level = 2; });
    for (int stage = 6; stage <= 7; ++stage) {
        ExpectAtQuestion(stage, 0);
        WinStage();
        ASSERT_TRUE(ResultShown());
        EXPECT_FALSE(play()->levelUpPanel->activeSelf());
        network().CompleteLoadsNow();
        ASSERT_TRUE(game().Tap("예"));
        if (network().ShowingInterstitial()) {
            ASSERT_TRUE(game().Tap("닫기"));
        }
        game().Frames(1);
    }
    EXPECT_LT(save().exp, 110);
    EXPECT_GT(save().exp, 109.99f);
    EXPECT_EQ(save().level, 2);
    EXPECT_TRUE(game().HasText("109 / 110"));
    AnswerRightAndWait();
    EXPECT_TRUE(play()->levelUpPanel->activeSelf());
    EXPECT_EQ(save().level, 3);
}

}  // namespace
