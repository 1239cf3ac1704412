// The autoplay bot over the real scenes: it gets through stages by pressing what a player presses,
// and a game that stops moving is reported instead of hanging the run.
#include <gtest/gtest.h>

#include "app/autoplay/autoplay_bot.h"
#include "data/util_controller.h"
#include "tests/support/game_fixture.h"

namespace {

using autoplay::Bot;
using testing_support::GameTest;

class Autoplay : public GameTest {};

TEST_F(Autoplay, PlaysFromStartUpThroughThreeStagesAndReportsEach) {
    game().Start("Start");
    autoplay::BotSettings settings;
    settings.stages = 3;
    settings.accuracy = 0.6f;
    Bot bot(game().engine(), game().driver(), settings);
    std::vector<autoplay::Progress> seen;
    bot.onStageCleared = [&](const autoplay::Progress& p) { seen.push_back(p); };

    EXPECT_EQ(bot.Run(), Bot::State::Finished);
    ASSERT_EQ(seen.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)].stage, i + 1);
    // Wrong answers earn nothing, so the first stage pays exactly five right answers.
    EXPECT_EQ(autoplay::ProgressLine(seen[0]), "stage 1/100  level 1  exp 50/100");
    const SaveData& save = UtilController::instance->mySaveData;
    EXPECT_EQ(save.nowStage, 4);
    EXPECT_TRUE(save.stageArray[2].clear);
}

TEST_F(Autoplay, ASceneWhereNothingChangesIsAStallAfterTenSeconds) {
    game().Start("Empty");
    Bot bot(game().engine(), game().driver(), {});
    EXPECT_EQ(bot.Run(), Bot::State::Stalled);
    EXPECT_GE(game().engine().time(), 10.0);
    EXPECT_LT(game().engine().time(), 10.5);
    EXPECT_NE(bot.stallReason().find("scene Empty"), std::string::npos) << bot.stallReason();
}

}  // namespace
