// Stage selection: pages, the three looks, paging bounds and choosing a stage.
#include "tests/support/screens_fixture.h"

#include <cstdio>

#include "screens/stage_window_controller.h"

namespace {

// Checks the stage screen, which shows stages 1 to 100 as five pages of twenty reused buttons.
// Open writes the current and last stage into the save and then enters the scene, which picks its
// page and button looks from them. The tests read the page number, labels, sprites and pressable
// state, then page or press and compare the save in memory with the record on disk.
constexpr const char* kActive = "Images/Stage/level_btn_active";
constexpr const char* kPlayable = "Images/Stage/level_btn";
constexpr const char* kLocked = "Images/Stage/level_btn_disabled";

// Takes the button's place on the page, counted from 0 and padded to two digits: 7 gives
// ButtonStage07, which is stage 8 on the first page.
std::string ButtonPath(int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Canvas/StageWindow/ButtonStage%02d", i);
    return buf;
}

class StageSelectionTest : public ScreensTest {
protected:
    // The save is changed while Main is showing, because the stage scene has to find the values
    // when it is entered.
    void Open(int nowStage, int lastStage) {
        game().Start("Main");
        save().nowStage = nowStage;
        save().lastStage = lastStage;
        Visit("Stage");
    }
    int Page() { return StageWindowController::instance->NowPage; }
    bool Pressable(int i) {
        return game().Find(ButtonPath(i))->GetComponent<engine::Button>()->interactable;
    }
};

TEST_F(StageSelectionTest, LooksWithLastStageSevenAndCurrentStageThree) {
    Open(3, 7);
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i + 1);
        const int stage = i + 1;
        EXPECT_EQ(TextAt(ButtonPath(i) + "/Text"), std::to_string(stage));
        // The current stage is tested first: 3 is also within the playable range up to 7 but must
        // show the active look.
        const char* want = stage == 3 ? kActive : stage <= 7 ? kPlayable : kLocked;
        EXPECT_EQ(SpriteAt(ButtonPath(i)), want);
        EXPECT_EQ(Pressable(i), stage <= 7);
    }
    // A locked button takes no press: the save stays as it was.
    ASSERT_TRUE(game().Tap("8"));
    game().Frames(1);
    EXPECT_EQ(scene(), "Stage");
    EXPECT_EQ(save().nowStage, 3);
}

TEST_F(StageSelectionTest, OpensThePageOfTheCurrentStage) {
    // The page is (nowStage - 1) / 20 in whole numbers, so 20 is still on page 0 and 21 opens page
    // 1.
    const struct { int nowStage, page; } cases[] = {{1, 0}, {20, 0}, {21, 1}, {45, 2}, {100, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nowStage);
        game().Restart("Main");
        save().nowStage = c.nowStage;
        save().lastStage = 1;
        Visit("Stage");
        EXPECT_EQ(Page(), c.page);
        // Stage 45 gives 44 % 20 = 4, the fifth button on a page whose first label is 41.
        const int i = (c.nowStage - 1) % 20;
        EXPECT_EQ(SpriteAt(ButtonPath(i)), kActive);
        // The current stage can always be pressed, whatever lastStage says.
        EXPECT_TRUE(Pressable(i));
        EXPECT_EQ(TextAt(ButtonPath(0) + "/Text"), std::to_string(c.page * 20 + 1));
    }
}

TEST_F(StageSelectionTest, PagingStopsAtTheFirstAndLastPage) {
    Open(1, 100);
    auto& played = game().backend().headlessAudio();
    const size_t before = played.Played().size();
    ASSERT_TRUE(game().TapPath("Canvas/ButtonPrev"));
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(played.Played().size(), before + 1);  // the press still clicks
    EXPECT_EQ(TextAt(ButtonPath(0) + "/Text"), "1");
    // Four presses reach the last page from page 0; the other two must leave it there.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(game().TapPath("Canvas/ButtonNext"));
    EXPECT_EQ(Page(), 4);
    EXPECT_EQ(TextAt(ButtonPath(19) + "/Text"), "100");
    ASSERT_TRUE(game().TapPath("Canvas/ButtonPrev"));
    EXPECT_EQ(Page(), 3);
    EXPECT_EQ(TextAt(ButtonPath(0) + "/Text"), "61");
}

TEST_F(StageSelectionTest, ChoosingAStageSavesItBeforePlayLoads) {
    Open(41, 60);
    ASSERT_EQ(Page(), 2);
    ASSERT_TRUE(game().Tap("45"));
    EXPECT_EQ(save().nowStage, 45);
    EXPECT_EQ(SavedRecord().value("nowStage", 0), 45);
    game().Frames(1);
    EXPECT_EQ(scene(), "Game");
}

TEST_F(StageSelectionTest, BackKeyLeavesWithoutSaving) {
    Open(41, 60);
    // Read from disk after Open, so the test does not depend on what had been written by then.
    const int savedBefore = SavedRecord().value("nowStage", 0);
    game().driver().HoldBack(1);
    game().Frames(1);
    EXPECT_EQ(scene(), "Main");
    EXPECT_EQ(SavedRecord().value("nowStage", 0), savedBefore);
}

}  // namespace
