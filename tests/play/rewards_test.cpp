// What a right answer pays and when the level rises: the per-answer amounts as tables, the level-up
// window reached by answering, and the float sum of the bar fill.
#include <gtest/gtest.h>

#include "play/stage_pay.h"
#include "tests/support/play_fixture.h"

namespace {

using play_testing::PlayTest;
using Payments = PlayTest;

// The save record at stage 7 with what its entry has already earned.
SaveData AtStageSeven(int level, int upgrade, float expEarned, int goldEarned) {
    SaveData save;
    save.nowStage = 7;
    save.level = level;
    save.enchatExpLevel = upgrade;
    save.stageArray[6].getExp = expEarned;
    save.stageArray[6].getGold = goldEarned;
    save.stageArray[5].getExp = 99;  // another stage's earnings change nothing
    return save;
}

TEST(StagePay, ExperiencePerAnswerIsAFifthOfWhatTheStageStillOwes) {
    struct Case {
        int level, upgrade;
        float alreadyEarned;  // getExp of the stage entry
        bool doubled;
        float perAnswer;
    } cases[] = {
        {1, 1, 0, false, 10},
        {1, 1, 0, true, 20},
        {2, 1, 0, false, 11},
        {24, 1, 0, false, 33},
        {1, 2, 0, false, 11},
        {1, 1, 30, false, 4},
        // Paid out: nothing more, and never below nothing.
        {1, 1, 50, false, 0},
        {1, 1, 80, true, 0},
        // A level later the stage is worth 5 more.
        {2, 1, 50, false, 1},
        {1, 1, 25, true, 10},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ExpPerStep(AtStageSeven(c.level, c.upgrade, c.alreadyEarned, 0), c.doubled),
                        c.perAnswer)
            << "level " << c.level << ", upgrade " << c.upgrade << ", earned " << c.alreadyEarned
            << (c.doubled ? ", doubled" : "");
}

TEST(StagePay, GoldPerAnswerIsAFifthOfWhatTheStageStillOwesInWholeGold) {
    const std::pair<int, int> earnedAndPerAnswer[] = {{0, 3},  {5, 2},  {10, 1},
                                                      {13, 0}, {15, 0}, {20, 0}};
    for (auto [earned, perAnswer] : earnedAndPerAnswer)
        EXPECT_EQ(GoldPerStep(AtStageSeven(1, 1, 0, earned)), perAnswer) << earned;
}

TEST_F(Payments, AnAnswerPaysWhatTheFormulaGivesForTheStagePlayed) {
    EnterStage(7, 0, [](SaveData& s) { s.stageArray[6].getExp = 30; });
    const float before = save().exp;
    AnswerRightAndWait();
    EXPECT_FLOAT_EQ(save().exp - before, 4);
    EXPECT_FLOAT_EQ(save().stageArray[6].getExp, 34);
}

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
