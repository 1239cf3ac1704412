// The road between the screens: start-up, the menu's scene buttons, back buttons, the Back key.
#include "tests/support/screens_fixture.h"

namespace {

TEST_F(ScreensTest, StartUpShowsTheTitleCardThenReachesMain) {
    game().Start("Start");
    game().Seconds(0.4);
    EXPECT_EQ(scene(), "Start");
    EXPECT_TRUE(game().HasText("초성 퀴즈"));
    game().Seconds(0.2);
    EXPECT_EQ(scene(), "Main");
    EXPECT_TRUE(game().HasText("ver 2.2.0"));
}

// A slow phone's frames (a quarter second each, far beyond the frame-time cap) still end the
// card after half a second of the clock, not after half a second of capped frames.
TEST_F(ScreensTest, TheTitleCardLastsHalfASecondOfTheClockOnSlowFrames) {
    game().backend().SetStep(0.25);
    game().Start("Start");
    game().Frames(2);
    EXPECT_EQ(scene(), "Start");
    game().Frames(2);
    EXPECT_EQ(scene(), "Main");
}

TEST_F(ScreensTest, BackKeyOnTheStartUpSceneQuitsAtOnce) {
    game().Start("Start");
    game().driver().HoldBack(1);
    game().Frames(1);
    EXPECT_FALSE(game().engine().running());
}

struct MenuRoute {
    const char* button;
    const char* scene;
    const char* back;  // the label that leads back to the menu
};

TEST_F(ScreensTest, MenuButtonsLeadToTheirScenesAndBack) {
    const MenuRoute routes[] = {{"게임 시작", "Stage", "돌아가기"},
                                {"모션 보기", "Motion", "닫기"},
                                {"강화", "Enchant", "돌아가기"},
                                {"만든 사람들", "Creator", "돌아가기"}};
    game().Start("Main");
    for (const auto& r : routes) {
        SCOPED_TRACE(r.scene);
        ASSERT_TRUE(game().Tap(r.button));
        game().Frames(1);
        ASSERT_EQ(scene(), r.scene);
        ASSERT_TRUE(game().Tap(r.back));
        game().Frames(1);
        EXPECT_EQ(scene(), "Main");
    }
}

// A Back press lasts as long as a player holds it (1 frame is a tap, 6 about 100 ms, 30 half a
// second): on any other screen it leads to the menu and opens nothing there; on the menu it opens
// the quit question, which stays closed once answered.
constexpr int kPressFrames[] = {1, 6, 30};

TEST_F(ScreensTest, OneBackPressOfAnyLengthLeavesAScreenAndOpensNothingOnTheMenu) {
    for (const char* s : {"Stage", "Motion", "Ending", "Enchant", "Creator", "Game"}) {
        for (int frames : kPressFrames) {
            SCOPED_TRACE(testing::Message() << s << ", held " << frames << " frames");
            game().Restart(s);
            game().Frames(2);
            ASSERT_EQ(scene(), s);
            game().driver().HoldBack(frames);
            game().Frames(3);
            EXPECT_EQ(scene(), "Main");
            EXPECT_TRUE(game().engine().running());
            EXPECT_FALSE(ActiveAt("Canvas/CloseWindow"));
        }
    }
}

TEST_F(ScreensTest, BackKeyOnTheMenuOpensTheCloseWindowAndNoClosesIt) {
    for (int frames : kPressFrames) {
        SCOPED_TRACE(testing::Message() << "held " << frames << " frames");
        game().Restart("Main");
        EXPECT_FALSE(ActiveAt("Canvas/CloseWindow"));
        game().driver().HoldBack(frames);
        game().Frames(1);
        EXPECT_TRUE(game().engine().running());
        EXPECT_EQ(scene(), "Main");
        EXPECT_TRUE(ActiveAt("Canvas/CloseWindow"));
        ASSERT_TRUE(game().Tap("아니요"));
        game().Frames(3);
        EXPECT_FALSE(ActiveAt("Canvas/CloseWindow"));
    }
}

TEST_F(ScreensTest, EndingReturnsToMainOnATapAndLogsIt) {
    game().Start("Ending");
    EXPECT_FALSE(game().engine().log().Contains("Click Ending"));
    ASSERT_TRUE(game().TapPath("Canvas/Background"));
    game().Frames(1);
    EXPECT_EQ(scene(), "Main");
    EXPECT_TRUE(game().engine().log().Contains("Click Ending"));
}

TEST_F(ScreensTest, EnchantShowsTheUpgradeLevelAndTheNextCost) {
    game().Start("Main");
    save().enchatExpLevel = 10;
    Visit("Enchant");
    EXPECT_TRUE(game().HasText("강화 레벨 10"));
    // 1.07^10 * 93 + 1 - 50, truncated.
    EXPECT_TRUE(game().HasText("133 골드"));
    EXPECT_TRUE(game().HasText("아직 구매할 수 없습니다"));
}

}  // namespace
