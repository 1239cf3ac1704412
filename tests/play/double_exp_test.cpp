// The doubled-experience offer before stage 3, taken up through the result window's buttons and
// the rewarded video, and what stage 3 then pays.
#include <gtest/gtest.h>

#include "tests/support/play_fixture.h"

namespace {

using play_testing::PlayTest;

// Level 5 keeps two stages of pay below the level threshold (420): each right answer is worth 14
// experience, or 28 on a doubled stage.
constexpr int kLevel = 5;
constexpr float kPay = 14;

enum class Outcome { WatchedToEnd, ClosedEarly, BackKey, NoVideoLoaded, Declined };

struct ChanceCase {
    const char* name;
    Outcome outcome;
    bool doubled;
};

class Chance : public PlayTest {
protected:
    // Wins stage 2 at level 5 and presses Yes on the win result, which offers the chance.
    void ReachTheChance() {
        EnterStage(2, 0, [](SaveData& s) { s.level = kLevel; });
        WinStage();
        EXPECT_FLOAT_EQ(save().exp, 5 * kPay);
        ASSERT_TRUE(game().Tap("예"));
        ASSERT_TRUE(result()->resultChance->activeSelf());
    }
};

class ChanceOffer : public Chance, public testing::WithParamInterface<ChanceCase> {};

TEST_P(ChanceOffer, StageThreeStartsOnceWithOrWithoutTheBonus) {
    const ChanceCase& c = GetParam();
    if (c.outcome == Outcome::NoVideoLoaded) NoAdsFill();
    ReachTheChance();
    if (c.outcome == Outcome::Declined) {
        ASSERT_TRUE(game().Tap("아니요"));
    } else {
        ASSERT_TRUE(game().Tap("예"));
        EXPECT_FALSE(ResultShown());
        EXPECT_EQ(ADMobManager::instance->rewardType, E_REWARD::double_exp_by_reward);
        if (c.outcome == Outcome::NoVideoLoaded) {
            EXPECT_FALSE(network().ShowingVideo());
        } else {
            ASSERT_TRUE(network().ShowingVideo());
            // Nothing starts beneath the video until it ends.
            EXPECT_FALSE(play()->bDoubleExp);
            if (c.outcome == Outcome::WatchedToEnd)
                network().WatchToEnd();
            else if (c.outcome == Outcome::BackKey)
                game().driver().HoldBack(3);
            else
                network().CloseEarly();
            EXPECT_FALSE(network().ShowingVideo());
        }
    }
    game().Frames(1);
    ASSERT_EQ(game().engine().sceneName(), "Game");
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(play()->bDoubleExp, c.doubled);
    ExpectAtQuestion(3, 0);

    // One right answer shows the badge on the flying image and pays once or twice.
    const float before = save().exp;
    Answer(true);
    game().Seconds(0.5);
    EXPECT_TRUE(play()->expImageTween->activeSelf());
    EXPECT_EQ(game().HasText("x2"), c.doubled);
    game().Seconds(1.1);
    EXPECT_NEAR(save().exp - before, c.doubled ? 2 * kPay : kPay, 1e-3);
    ExpectAtQuestion(3, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ChanceOffer,
    testing::Values(ChanceCase{"VideoWatchedToTheEnd", Outcome::WatchedToEnd, true},
                    ChanceCase{"VideoClosedEarly", Outcome::ClosedEarly, false},
                    // The Back key closes the video early and stays with it.
                    ChanceCase{"BackKeyDuringTheVideo", Outcome::BackKey, false},
                    ChanceCase{"NoVideoLoaded", Outcome::NoVideoLoaded, true},
                    ChanceCase{"OfferDeclined", Outcome::Declined, false}),
    [](const testing::TestParamInfo<ChanceCase>& info) { return std::string(info.param.name); });

using DoubledStage = Chance;

TEST_F(DoubledStage, PaysDoubleForEveryAnswerAndOnlyForThatStage) {
    ReachTheChance();
    ASSERT_TRUE(game().Tap("예"));
    ASSERT_TRUE(network().ShowingVideo());
    network().WatchToEnd();
    game().Frames(1);
    const float start = save().exp;
    WinStage();
    ASSERT_TRUE(ResultShown());
    EXPECT_NEAR(save().exp - start, 5 * 2 * kPay, 1e-3);
    EXPECT_NEAR(save().stageArray[2].getExp, 5 * 2 * kPay, 1e-3);
    EXPECT_EQ(save().level, kLevel);
    // The win ends the bonus: stage 4 pays the plain amount.
    EXPECT_FALSE(play()->bDoubleExp);
    network().CompleteLoadsNow();
    ASSERT_TRUE(game().Tap("예"));
    if (network().ShowingInterstitial()) {
        ASSERT_TRUE(game().Tap("닫기"));
    }
    game().Frames(1);
    ExpectAtQuestion(4, 0);
    const float stageFour = save().exp;
    AnswerRightAndWait();
    EXPECT_NEAR(save().exp - stageFour, kPay, 1e-3);
}

TEST_F(DoubledStage, AReplayAfterADoubledStagePaysNothing) {
    // Stage 3 was played doubled: it has paid twice its budget, so a replay pays 0 and no image
    // flies.
    EnterGame([](SaveData& s) {
        s.level = kLevel;
        s.nowStage = 3;
        s.lastStage = 6;
        s.stageArray[2].clear = true;
        s.stageArray[2].getExp = 5 * 2 * kPay;
    });
    const float before = save().exp;
    Answer(true);
    game().Seconds(0.5);
    EXPECT_FALSE(play()->expImageTween->activeSelf());
    game().Seconds(1.1);
    EXPECT_FLOAT_EQ(save().exp, before);
    ExpectAtQuestion(3, 1);
}

}  // namespace
