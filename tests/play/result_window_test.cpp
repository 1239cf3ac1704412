// The window between two stages, reached by winning a stage with presses: which result follows a
// win, what the chance and review offers lead to, and the last stage's way out to the ending.
#include <gtest/gtest.h>

#include "outreach/other_app_controller.h"
#include "tests/support/play_fixture.h"

namespace {

using play_testing::PlayTest;

enum class Offer { None, Chance, Review };

struct WinCase {
    const char* name;
    int won;              // the stage played and won
    int lastStage;        // the highest stage reached before the win
    bool nextCleared;     // the stage after it has been cleared before
    Offer offer;          // what the Yes of the win result leads to
    const char* picture;  // the character picture of the win panel
};

class AfterAWin : public PlayTest, public testing::WithParamInterface<WinCase> {};

TEST_P(AfterAWin, YesLeadsToTheOfferOrTheNextStage) {
    const WinCase& c = GetParam();
    EnterGame([&](SaveData& s) {
        s.nowStage = c.won;
        s.lastStage = c.lastStage;
        s.lastStep = 0;
        for (int i = 0; i < c.lastStage - 1; ++i) s.stageArray[static_cast<size_t>(i)].clear = true;
        s.stageArray[static_cast<size_t>(c.won)].clear = c.nextCleared;
    });
    WinStage();
    ASSERT_TRUE(ResultShown());
    ExpectDrawn(result()->resultWin);
    EXPECT_EQ(SpriteOf(UtilController::getChildObject(result()->resultWin, "ImageStageClear0")),
              std::string("Images/Character/") + c.picture);
    // The record points at the next stage, on disk too, before any button is pressed.
    const int next = c.won + 1;
    EXPECT_EQ(save().nowStage, next);
    EXPECT_EQ(save().lastStage, std::max(c.lastStage, next));
    EXPECT_EQ(SavedRecord()["nowStage"], next);

    network().CompleteLoadsNow();
    ASSERT_TRUE(game().Tap("예"));
    switch (c.offer) {
        case Offer::None:
            EXPECT_FALSE(ResultShown());
            EXPECT_TRUE(network().ShowingInterstitial());
            EXPECT_EQ(ADMobManager::instance->interType, E_INTER::clearstage_by_inter);
            network().CloseInterstitial();
            game().Frames(1);
            ExpectAtQuestion(next, 0);
            break;
        case Offer::Chance:
        case Offer::Review: {
            const bool chance = c.offer == Offer::Chance;
            ASSERT_TRUE(ResultShown());
            EXPECT_FALSE(network().ShowingInterstitial());
            EXPECT_EQ(result()->resultChance->activeSelf(), chance);
            EXPECT_EQ(result()->resultReview->activeSelf(), !chance);
            EXPECT_FALSE(result()->resultWin->activeSelf());
            ExpectDrawn(chance ? result()->resultChance : result()->resultReview);
            // The offer saves again but does not move the stage a second time.
            EXPECT_EQ(save().nowStage, next);
            EXPECT_EQ(SavedRecord()["nowStage"], next);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Results, AfterAWin,
    testing::Values(WinCase{"FirstStage", 1, 1, false, Offer::None, "charimg_000"},
                    WinCase{"BeforeStageThree", 2, 2, false, Offer::Chance, "charimg_001"},
                    WinCase{"BeforeAClearedStageThree", 2, 4, true, Offer::None, "charimg_001"},
                    WinCase{"BeforeStageFive", 4, 4, false, Offer::Review, "charimg_003"},
                    WinCase{"BeforeAClearedStageFive", 4, 6, true, Offer::None, "charimg_003"},
                    WinCase{"BeforeStageSix", 5, 5, false, Offer::Chance, "charimg_004"},
                    WinCase{"BeforeAClearedStageSix", 5, 7, true, Offer::None, "charimg_004"},
                    WinCase{"ReplayFarBehindTheNewest", 10, 40, true, Offer::None, "charimg_009"},
                    WinCase{"PicturesRepeatAfterFifty", 51, 51, false, Offer::None, "charimg_000"}),
    [](const testing::TestParamInfo<WinCase>& info) { return std::string(info.param.name); });

class ResultOffers : public PlayTest {
protected:
    // Wins stage `won` as the newest stage and presses Yes on the win result.
    void WinAndGoOn(int won, std::function<void(SaveData&)> more = {}) {
        EnterStage(won, 0, more);
        WinStage();
        ASSERT_TRUE(ResultShown());
        network().CompleteLoadsNow();
        ASSERT_TRUE(game().Tap("예"));
        ASSERT_TRUE(ResultShown());
    }
};

TEST_F(ResultOffers, DecliningTheChanceStartsStageThreeWithoutTheBonus) {
    WinAndGoOn(2);
    ASSERT_TRUE(game().Tap("아니요"));
    EXPECT_FALSE(ResultShown());
    EXPECT_FALSE(network().ShowingVideo());
    EXPECT_FALSE(play()->bDoubleExp);
    game().Frames(1);
    ExpectAtQuestion(3, 0);
}

// The store app's address on a device that opens it (a phone), else the store's web page for the
// same app: a desktop has nothing that opens the app address, and the tap would do nothing.
TEST_F(ResultOffers, AcceptingTheReviewOpensTheStorePageAndStartsStageFive) {
    for (bool phone : {true, false}) {
        SCOPED_TRACE(phone ? "a phone" : "a desktop");
        game().Restart("Main");
        auto& platform = game().backend().headlessPlatform();
        platform.schemes = {"https", "http"};
        if (phone) platform.schemes.insert("market");
        WinAndGoOn(4);
        const size_t urls = platform.urls.size();
        ASSERT_TRUE(game().Tap("예"));
        EXPECT_FALSE(ResultShown());
        ASSERT_EQ(platform.urls.size(), urls + 1);
        const AppInfo& thisGame =
            OtherAppController::instance->appInfoArray.at(static_cast<size_t>(APP_ID::APP_HARBOR));
        EXPECT_EQ(platform.urls.back(),
                  (phone ? "market://details?id=" : OtherAppController::instance->store_android) +
                      thisGame.google);
        EXPECT_FALSE(network().ShowingInterstitial());
        game().Frames(1);
        ExpectAtQuestion(5, 0);
    }
}

TEST_F(ResultOffers, DecliningTheReviewStartsStageFiveAndSaves) {
    WinAndGoOn(4);
    const size_t urls = game().backend().headlessPlatform().urls.size();
    ASSERT_TRUE(game().Tap("아니요"));
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(game().backend().headlessPlatform().urls.size(), urls);
    game().Frames(1);
    ExpectAtQuestion(5, 0);
    EXPECT_EQ(SavedRecord()["nowStage"], 5);
    EXPECT_EQ(SavedRecord()["lastStep"], 0);
}

TEST_F(ResultOffers, NoOnTheWinResultSavesAndGoesToTheMainMenu) {
    EnterStage(1);
    WinStage();
    ASSERT_TRUE(game().Tap("아니요"));
    game().Frames(1);
    EXPECT_EQ(game().engine().sceneName(), "Main");
    EXPECT_EQ(SavedRecord()["nowStage"], 2);
    EXPECT_EQ(SavedRecord()["lastStage"], 2);
}

using LastStage = PlayTest;

TEST_F(LastStage, TheFifthRightAnswerOfStageHundredSavesAndLoadsTheEnding) {
    EnterStage(Globals::MAX_STAGE);
    for (int step = 0; step < Globals::MAX_STEP - 1; ++step) AnswerRightAndWait();
    const nlohmann::json before = SavedRecord();
    EXPECT_EQ(before["lastStep"], 4);
    AnswerRightAndWait();
    game().Frames(1);
    EXPECT_EQ(game().engine().sceneName(), "Ending");
    // The stage is cleared and the newest stage starts at its first step again, in memory and in
    // the file, so quitting on the ending screen loses nothing; no result window moved the stage
    // on.
    EXPECT_TRUE(save().stageArray[static_cast<size_t>(Globals::MAX_STAGE - 1)].clear);
    EXPECT_EQ(save().lastStep, 0);
    EXPECT_EQ(save().nowStage, Globals::MAX_STAGE);
    EXPECT_EQ(save().lastStage, Globals::MAX_STAGE);
    const nlohmann::json after = SavedRecord();
    EXPECT_EQ(after["stageArray"][Globals::MAX_STAGE - 1]["clear"], true);
    EXPECT_EQ(after["lastStep"], 0);
    EXPECT_EQ(after["nowStage"], Globals::MAX_STAGE);
    game().Quit();
    EXPECT_EQ(SavedRecord()["stageArray"][Globals::MAX_STAGE - 1]["clear"], true);
}

}  // namespace
