// Quiz play end to end through Game.json and the presses a player makes.
#include <gtest/gtest.h>

#include "data/player_settings.h"
#include "data/util_controller.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/simulated_network.h"
#include "play/game_window_controller.h"
#include "play/result_window_controller.h"
#include "tests/support/play_fixture.h"

namespace {

using play_testing::Syllables;

// Plays quizzes by starting the Game scene and running two frames before play() is used. Answer()
// gives a right or wrong answer whose verdict can be read at once, and 1.6 simulated seconds then
// let play move on, repeat the question or open a window. Results are read from the live
// controllers, the save data, the simulated advert network and the headless platform. An advert or
// window that comes up has to be dealt with before the next step.
class Play : public play_testing::PlayTest {};

TEST_F(Play, StageOneRightThroughToTheWinWindow) {
    game().Start("Game");
    game().Frames(2);
    ASSERT_NE(play(), nullptr);
    EXPECT_TRUE(game().HasText("[1-1]"));
    // Stage 1 has no timer bar, which makes its appearance in stage 2 below a real change.
    EXPECT_FALSE(play()->sliderTimer->activeSelf());
    for (int step = 0; step < 5; ++step) {
        Answer(true);
        EXPECT_TRUE(play()->bWin);
        game().Seconds(1.6);
    }
    SaveData& save = UtilController::instance->mySaveData;
    EXPECT_TRUE(ResultWindowController::instance->resultWindow->activeSelf());
    EXPECT_TRUE(game().HasText("스테이지 클리어!"));
    // The array counts from zero while nowStage counts from one, so entry 0 is stage 1.
    EXPECT_TRUE(save.stageArray[0].clear);
    EXPECT_EQ(save.nowStage, 2);
    EXPECT_EQ(save.lastStage, 2);
    // The resume point has already moved to the first step of stage 2, before the player chooses
    // Yes.
    EXPECT_EQ(save.lastStep, 0);
    EXPECT_FLOAT_EQ(save.exp, 50);
    // Yes goes on into stage 2, with the timer bar.
    ASSERT_TRUE(game().Tap("예"));
    game().Frames(2);
    EXPECT_TRUE(game().HasText("[2-1]"));
    EXPECT_TRUE(play()->sliderTimer->activeSelf());
}

TEST_F(Play, AWrongAnswerAsksTheSameQuestionAgain) {
    game().Start("Game");
    game().Frames(2);
    const std::string quest = play()->NowQuestData.Quest;
    const int loads = ads::SimulatedNetwork::Current().loadsRequested();
    Answer(false);
    EXPECT_FALSE(play()->bWin);
    EXPECT_EQ(game().backend().headlessPlatform().vibrations, 1);
    game().Seconds(1.6);
    // gameStep counts from zero and a wrong answer leaves it alone, so the question text must
    // match the copy taken above.
    EXPECT_EQ(play()->gameStep, 0);
    EXPECT_EQ(play()->NowQuestData.Quest, quest);
    EXPECT_EQ(ADMobManager::instance->interType, E_INTER::retry_by_inter);
    EXPECT_GE(ads::SimulatedNetwork::Current().loadsRequested(), loads);
}

TEST_F(Play, AScreenReaderHearsEachQuestionAndEachVerdict) {
    NoAdsFill();
    game().Start("Game");
    game().Frames(2);
    // A reference, not a copy, so announcements made later in the test show up in it.
    auto& said = game().backend().headlessPlatform().announcements;
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "[1-1] " + play()->NowQuestData.Quest);
    Answer(false);
    EXPECT_EQ(said.back(), "오답");
    game().Seconds(1.6);
    // The same question again, said again.
    EXPECT_EQ(said.back(), "[1-1] " + play()->NowQuestData.Quest);
    Answer(true);
    EXPECT_EQ(said.back(), "정답");
    game().Seconds(1.6);
    EXPECT_EQ(said.back(), "[1-2] " + play()->NowQuestData.Quest);
    // Question, wrong verdict, question again, right verdict, next question: five in all. The
    // total catches a doubled announcement, which looking at the last entry alone would miss.
    EXPECT_EQ(said.size(), 5u);
}

TEST_F(Play, AWrongAnswerDoesNotVibrateWhenThePlayerTurnedVibrationOff) {
    // Set before the scene starts, so the choice is already in place when play loads.
    game().engine().prefs().SetInt(player_settings::kVibrationKey, 0);
    game().Start("Game");
    game().Frames(2);
    Answer(false);
    EXPECT_FALSE(play()->bWin);
    EXPECT_EQ(game().backend().headlessPlatform().vibrations, 0);
}

TEST_F(Play, ResumesTheNewestStageAtItsStoredStep) {
    game().Start("Game");
    game().Frames(2);
    for (int step = 0; step < 3; ++step) {
        Answer(true);
        game().Seconds(1.6);
    }
    // Three right answers take the step from 0 to 3, which the stage line shows as 4 after the
    // restart.
    EXPECT_EQ(UtilController::instance->mySaveData.lastStep, 3);
    game().driver().HoldBack(2);
    game().Frames(1);
    game().Restart("Game");
    game().Frames(2);
    EXPECT_EQ(play()->gameStep, 3);
    EXPECT_TRUE(game().HasText("[1-4]"));
}

TEST_F(Play, TheTenthRightAnswerOpensTheLevelUpWindow) {
    game().Start("Game");
    game().Frames(2);
    for (int stage = 0; stage < 2; ++stage) {
        for (int step = 0; step < 5; ++step) {
            Answer(true);
            game().Seconds(1.6);
        }
        // Only the first stage's result leads onward here. After the second, the level-up window
        // must be confirmed before the result window is checked.
        if (stage == 0) {
            ASSERT_TRUE(game().Tap("예"));
            // The clear-stage interstitial covers the next stage until it is dismissed.
            EXPECT_TRUE(ads::SimulatedNetwork::Current().ShowingInterstitial());
            ads::SimulatedNetwork::Current().CloseInterstitial();
            game().Frames(2);
        }
    }
    EXPECT_TRUE(play()->levelUpPanel->activeSelf());
    EXPECT_EQ(UtilController::instance->mySaveData.level, 2);
    EXPECT_TRUE(game().HasText("[2]"));
    ASSERT_TRUE(game().Tap("확인"));
    EXPECT_TRUE(ResultWindowController::instance->resultWindow->activeSelf());
}

TEST_F(Play, OneSyllableHintWithoutAVideoMarksTheRightTile) {
    game().Start("Game");
    game().Frames(2);
    // Find a word puzzle among the first steps: stage 1 always has one.
    while (play()->NowQuestData.Type != 0) {
        Answer(true);
        game().Seconds(1.6);
    }
    ADMobManager::instance->ShowReward(E_REWARD::oneword_by_reward);
    if (ads::SimulatedNetwork::Current().ShowingVideo())
        ads::SimulatedNetwork::Current().WatchToEnd();
    game().Seconds(1.1);
    // The hint concerns the focused slot: for the answer 사과 with focus 1, the wanted tile is 과.
    const std::string want =
        Syllables(play()->NowQuestData.Answer)[static_cast<size_t>(play()->focusAnswerIndex)];
    int red = 0;
    for (auto* tile : play()->buttonQuests0) {
        auto* t = UtilController::getChildObject(tile, "Text")->GetComponent<engine::Text>();
        if (t->color == engine::Color{1, 0, 0, 1}) {
            ++red;
            EXPECT_EQ(t->text, want);
        }
    }
    // The label check runs only for red tiles, so without this count the test would pass with no
    // tile marked.
    EXPECT_EQ(red, 1);
}

}  // namespace
