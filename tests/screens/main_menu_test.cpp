// The main menu: options switches, the quit stamp, the level-up marker, the character and the
// debug window.
#include "tests/support/screens_fixture.h"

#include "outreach/other_app_controller.h"
#include "sound/sound_manager.h"

namespace {

constexpr const char* kMusic = "Canvas/OptionWindow/Panel/ButtonMusic";
constexpr const char* kEffect = "Canvas/OptionWindow/Panel/ButtonEffect";
constexpr const char* kOn = "Images/Option/switch_btn";
constexpr const char* kOff = "Images/Option/switch_btn_disabled";

TEST_F(ScreensTest, OptionSwitchesToggleAndPersistAcrossARestart) {
    game().Start("Main");
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    ASSERT_TRUE(ActiveAt("Canvas/OptionWindow"));
    EXPECT_EQ(SpriteAt(kMusic), kOn);
    EXPECT_EQ(SpriteAt(kEffect), kOn);
    EXPECT_TRUE(SoundManager::Instance->BGM->isPlaying());

    ASSERT_TRUE(game().TapPath(kMusic));
    EXPECT_EQ(SpriteAt(kMusic), kOff);
    EXPECT_EQ(SpriteAt(kEffect), kOn);
    EXPECT_EQ(game().engine().prefs().GetInt("OptionMusic", -1), 0);
    EXPECT_FALSE(SoundManager::Instance->BGM->isPlaying());

    game().Restart("Main");
    EXPECT_EQ(Globals::nOptionMusic, 0);
    EXPECT_FALSE(ActiveAt("Canvas/OptionWindow"));  // hidden at every scene start
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    EXPECT_EQ(SpriteAt(kMusic), kOff);
    ASSERT_TRUE(game().TapPath(kEffect));
    EXPECT_EQ(SpriteAt(kEffect), kOff);
    ASSERT_TRUE(game().TapPath(kMusic));
    EXPECT_EQ(SpriteAt(kMusic), kOn);
    EXPECT_TRUE(SoundManager::Instance->BGM->isPlaying());

    game().Restart("Main");
    EXPECT_EQ(Globals::nOptionMusic, 1);
    EXPECT_EQ(Globals::nOptionEffect, 0);
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    ASSERT_TRUE(game().Tap("닫기"));
    EXPECT_FALSE(ActiveAt("Canvas/OptionWindow"));
}

TEST_F(ScreensTest, AStrayPreferenceValueShowsOnAndBecomesOneOnTheNextToggle) {
    game().Start("Main");
    game().engine().prefs().SetInt("OptionMusic", 5);
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    EXPECT_EQ(SpriteAt(kMusic), kOn);
    ASSERT_TRUE(game().TapPath(kMusic));
    EXPECT_EQ(game().engine().prefs().GetInt("OptionMusic", -1), 1);
}

TEST_F(ScreensTest, QuittingThroughTheCloseWindowStampsAndSavesTheRecord) {
    game().Start("Main");
    EXPECT_EQ(SavedRecord().value("LastGameTime", ""), "");
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonQuit"));
    ASSERT_TRUE(game().Tap("예"));
    game().Frames(1);
    EXPECT_FALSE(game().engine().running());
    EXPECT_NE(SavedRecord().value("LastGameTime", ""), "");
}

TEST_F(ScreensTest, QuittingFromAnotherSceneDoesNotStamp) {
    game().Start("Stage");
    game().Quit();
    EXPECT_EQ(SavedRecord().value("LastGameTime", ""), "");
}

TEST_F(ScreensTest, LevelUpMarkerShowsUntilTheMotionViewerIsVisited) {
    game().Start("Main");
    EXPECT_FALSE(ActiveAt("Canvas/MainWindow/ButtonMotion/ImagePointLevelUp"));
    save().levelUpNotice = true;
    Visit("Main");
    EXPECT_TRUE(ActiveAt("Canvas/MainWindow/ButtonMotion/ImagePointLevelUp"));
    Visit("Main");
    EXPECT_TRUE(ActiveAt("Canvas/MainWindow/ButtonMotion/ImagePointLevelUp"));
    ASSERT_TRUE(game().Tap("모션 보기"));
    game().Frames(1);
    Visit("Main");
    EXPECT_FALSE(ActiveAt("Canvas/MainWindow/ButtonMotion/ImagePointLevelUp"));
}

TEST_F(ScreensTest, MenuCharacterPlaysTheChosenMotionAndReplaysItAfterTheIdleTime) {
    constexpr const char* kChar = "Canvas/MainWindow/Character";
    game().Start("Main");
    save().level = 10;
    save().motion = 4;
    Visit("Main");
    EXPECT_EQ(MotionNo(kChar), 1);
    game().Frames(1);
    EXPECT_EQ(MotionNo(kChar), 4);
    // The idle replay drops to the base motion for a frame, then plays the chosen one again.
    game().Seconds(9.9);
    EXPECT_EQ(MotionNo(kChar), 4);
    bool sawBase = false;
    for (int i = 0; i < 20 && !sawBase; ++i) {
        game().Frames(1);
        sawBase = MotionNo(kChar) == 1;
    }
    EXPECT_TRUE(sawBase);
    game().Frames(1);
    EXPECT_EQ(MotionNo(kChar), 4);
    // A tap on the character does the same.
    ASSERT_TRUE(game().TapPath(kChar));
    EXPECT_EQ(MotionNo(kChar), 1);
    game().Frames(1);
    EXPECT_EQ(MotionNo(kChar), 4);
}

TEST_F(ScreensTest, TheMenuMakesThisGameTheCurrentApp) {
    game().Start("Stage");
    OtherAppController::instance->setMyApp(APP_ID::APP_ONYX);
    Visit("Main");
    EXPECT_EQ(OtherAppController::instance->myApp, APP_ID::APP_HARBOR);
}

TEST_F(ScreensTest, VersionTextAndShare) {
    game().Start("Main");
    EXPECT_EQ(TextAt("Canvas/MainWindow/TextAppVersion"), "ver 2.2.0");
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonShare"));
    EXPECT_EQ(game().backend().headlessPlatform().shares.size(), 1u);
}

TEST_F(ScreensTest, DebugWindowCopiesTheDebugTextWhenOpened) {
    game().Start("Main");
    const auto previous = UtilController::adTestMode;
    UtilController::adTestMode = [] { return true; };
    util().DebugString("하나");
    util().DebugString("둘");
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    ASSERT_TRUE(game().TapPath("Canvas/OptionWindow/Panel/ButtonDebug"));
    EXPECT_TRUE(ActiveAt("Canvas/DebugWindow"));
    EXPECT_EQ(TextAt("Canvas/DebugWindow/Panel/TextDebug"), "하나\n둘\n");
    util().DebugString("셋");
    game().Frames(1);
    EXPECT_EQ(TextAt("Canvas/DebugWindow/Panel/TextDebug"), "하나\n둘\n");
    ASSERT_TRUE(game().TapPath("Canvas/DebugWindow/Panel/ButtonClose"));
    EXPECT_FALSE(ActiveAt("Canvas/DebugWindow"));
    ASSERT_TRUE(game().TapPath("Canvas/OptionWindow/Panel/ButtonDebug"));
    EXPECT_EQ(TextAt("Canvas/DebugWindow/Panel/TextDebug"), "하나\n둘\n셋\n");
    UtilController::adTestMode = previous;
}

}  // namespace
