// The motion viewer: paging with wrap-around, locked motions, choosing one for the menu.
#include "tests/support/screens_fixture.h"

#include "screens/motion_window_controller.h"

namespace {

constexpr const char* kChar = "Canvas/MotionWindow/Character";
constexpr const char* kLabel = "Canvas/MotionWindow/Info/TextMotion0";
constexpr const char* kChoice = "Canvas/MotionWindow/ButtonChoice";

class MotionViewerTest : public ScreensTest {
protected:
    void Open(int level, int motion) {
        game().Start("Main");
        save().level = level;
        save().motion = motion;
        Visit("Motion");
    }
    int Selected() { return MotionWindowController::instance->nSelectMotion; }
    bool LightOn() { return game().Find("Canvas/DirectLight")->GetComponent<engine::Light>()->IsOn(); }
    std::string Name(int motion) {
        return CellText(util().motionInfoList.at(static_cast<size_t>(motion - 1)), "cont 1");
    }
    void Next() { ASSERT_TRUE(game().TapPath("Canvas/MotionWindow/ButtonNext")); }
    void Prev() { ASSERT_TRUE(game().TapPath("Canvas/MotionWindow/ButtonPrev")); }
};

TEST_F(MotionViewerTest, EnteringWithTheBaseMotionShowsItsNameAndHidesChoose) {
    Open(5, 1);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(TextAt(kLabel), "[1]" + util().GetString(E_STRING::NickName) + " " + Name(1));
    EXPECT_FALSE(ActiveAt(kChoice));
    EXPECT_TRUE(LightOn());
    EXPECT_EQ(MotionNo(kChar), 1);
}

TEST_F(MotionViewerTest, PagingWrapsAroundBothEnds) {
    Open(24, 1);
    Prev();
    EXPECT_EQ(Selected(), 24);
    game().Frames(3);
    EXPECT_EQ(MotionNo(kChar), 24);
    EXPECT_EQ(TextAt(kLabel), "[24]" + util().GetString(E_STRING::NickName) + " " + Name(24));
    Next();
    EXPECT_EQ(Selected(), 1);
    Next();
    EXPECT_EQ(Selected(), 2);
    game().Frames(3);
    EXPECT_EQ(MotionNo(kChar), 2);
    EXPECT_TRUE(ActiveAt(kChoice));
}

TEST_F(MotionViewerTest, ALockedMotionStaysUnlitInTheBaseMotionAndAsksForALevelUp) {
    Open(5, 3);
    game().Frames(3);
    EXPECT_EQ(MotionNo(kChar), 3);
    EXPECT_TRUE(ActiveAt(kChoice));
    // Paged slowly: a routine still running from a quick page plays whatever is selected by then.
    for (int i = 0; i < 3; ++i) {
        Next();
        game().Frames(3);
    }
    EXPECT_EQ(Selected(), 6);
    EXPECT_EQ(TextAt(kLabel), "[6]" + util().GetString(E_STRING::RequireLevelUp));
    EXPECT_FALSE(ActiveAt(kChoice));
    EXPECT_FALSE(LightOn());
    EXPECT_EQ(MotionNo(kChar), 1);
    // No idle replay of the chosen motion 3 while a locked one is shown.
    game().Seconds(12);
    EXPECT_EQ(MotionNo(kChar), 1);
    Prev();
    game().Frames(3);
    EXPECT_TRUE(LightOn());
    EXPECT_TRUE(ActiveAt(kChoice));
}

// The idle replay and a tap on the character perform the motion on screen, not the chosen one, and
// nothing while a locked one is shown.
TEST_F(MotionViewerTest, ReplayAndTapPerformTheMotionShownAndNothingWhenItIsLocked) {
    struct Case {
        int pages;      // Next presses from the chosen motion 2, at level 5
        int performed;  // the motion a replay or a tap ends on
    };
    for (const Case& c : {Case{0, 2}, Case{2, 4}, Case{5, 1}}) {
        SCOPED_TRACE(testing::Message() << "motion " << 2 + c.pages);
        Open(5, 2);
        for (int i = 0; i < c.pages; ++i) Next();
        game().Frames(3);
        ASSERT_EQ(MotionNo(kChar), c.performed);
        // The idle replay, then a tap.
        game().Seconds(10.1);
        EXPECT_EQ(MotionNo(kChar), c.performed);
        ASSERT_TRUE(game().TapPath(kChar));
        EXPECT_EQ(MotionNo(kChar), 1);
        game().Frames(2);
        EXPECT_EQ(MotionNo(kChar), c.performed);
        if (c.performed == 1) {
            EXPECT_FALSE(LightOn());
        }
    }
}

TEST_F(MotionViewerTest, ChoosingMotionSevenSavesItAndTheMenuPlaysIt) {
    Open(10, 1);
    for (int i = 0; i < 6; ++i) Next();
    game().Frames(3);
    ASSERT_EQ(Selected(), 7);
    ASSERT_TRUE(game().Tap("선택"));
    EXPECT_EQ(SavedRecord().value("motion", 0), 7);
    game().Frames(1);
    ASSERT_EQ(scene(), "Main");
    game().Frames(1);
    EXPECT_EQ(MotionNo("Canvas/MainWindow/Character"), 7);
}

TEST_F(MotionViewerTest, ClosingKeepsTheFormerChoice) {
    Open(10, 2);
    Next();
    ASSERT_TRUE(game().Tap("닫기"));
    game().Frames(1);
    EXPECT_EQ(scene(), "Main");
    EXPECT_EQ(save().motion, 2);
}

// An unlocked motion on show: after the idle time the character performs it again (the base
// motion for a frame, then the motion on show), and again after the next idle time.
TEST_F(MotionViewerTest, TheIdleReplayOfAnUnlockedMotionComesAfterTheIdleTime) {
    Open(10, 4);
    Next();
    game().Frames(3);
    ASSERT_EQ(Selected(), 5);
    ASSERT_EQ(MotionNo(kChar), 5);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        game().Seconds(9.8);
        EXPECT_EQ(MotionNo(kChar), 5);
        EXPECT_TRUE(DropsToTheBaseMotion(kChar));
        game().Frames(1);
        EXPECT_EQ(MotionNo(kChar), 5);
    }
}

}  // namespace
