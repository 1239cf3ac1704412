// The main menu: options switches, the quit stamp, the level-up marker, the character and the
// debug window.
#include "tests/support/screens_fixture.h"

#include <fstream>

#include "data/player_settings.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/other_app_controller.h"
#include "sound/sound_manager.h"

namespace {

// Drives the menu by path or by label and checks the effects where they end up: on the drawn
// objects, in the preferences or in the saved record. Restart begins a new run over the stored
// files, so a setting found after it must have been written before; Visit enters a scene within
// the same run, for changes made to the live record. DebugRun starts the menu again with the ad
// manager's static test mode on, which decides whether the debug control is there.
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
    // The default of -1 tells a key that was never written from a stored 0. The press shows at
    // once in the sprite, the preference and the playing music.
    EXPECT_EQ(game().engine().prefs().GetInt("OptionMusic", -1), 0);
    EXPECT_FALSE(SoundManager::Instance->BGM->isPlaying());

    game().Restart("Main");
    EXPECT_EQ(Globals::nOptionMusic, 0);
    EXPECT_FALSE(ActiveAt("Canvas/OptionWindow"));  // hidden at every scene start
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    EXPECT_EQ(SpriteAt(kMusic), kOff);
    // Effect goes off and music back on before the second restart, so the two settings come back
    // with different values and cannot be mistaken for one another.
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

TEST_F(ScreensTest, VibrationAndLargerTextPersistAcrossARestartInThePreferencesAlone) {
    constexpr const char* kVibrate = "Canvas/OptionWindow/Panel/ButtonVibrate";
    constexpr const char* kTextSize = "Canvas/OptionWindow/Panel/ButtonTextSize";
    // Read through the game each time: a restart makes a new backend.
    auto vibrations = [this] { return game().backend().headlessPlatform().vibrations; };
    // Gives 0 for a label that is not drawn, which is why normal is checked to be above 0:
    // otherwise 0 would equal 0 times the scale and a missing text would pass.
    auto drawnSize = [&](const std::string& label) {
        const engine::DrawCommand* c = game().driver().FindText(label);
        return c ? c->size : 0.0f;
    };
    game().Start("Main");
    const float normal = drawnSize("게임 시작");
    ASSERT_GT(normal, 0);
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    EXPECT_EQ(SpriteAt(kVibrate), kOn);
    EXPECT_EQ(SpriteAt(kTextSize), kOff);

    ASSERT_TRUE(game().TapPath(kVibrate));
    EXPECT_EQ(SpriteAt(kVibrate), kOff);
    EXPECT_EQ(vibrations(), 0);  // switched off: nothing to feel
    ASSERT_TRUE(game().TapPath(kTextSize));
    EXPECT_EQ(SpriteAt(kTextSize), kOn);
    game().Frames(1);
    EXPECT_FLOAT_EQ(drawnSize("게임 시작"), normal * player_settings::kLargeTextScale);

    game().Restart("Main");
    EXPECT_FLOAT_EQ(drawnSize("게임 시작"), normal * player_settings::kLargeTextScale);
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    EXPECT_EQ(SpriteAt(kVibrate), kOff);
    EXPECT_EQ(SpriteAt(kTextSize), kOn);
    // The settings are in the preferences file; the save file, whose form is fixed, knows nothing
    // of them.
    std::ifstream prefsFile(game().dataFolder() / "prefs.json");
    const nlohmann::json prefs = nlohmann::json::parse(prefsFile);
    EXPECT_EQ(prefs.at(player_settings::kVibrationKey), 0);
    EXPECT_EQ(prefs.at(player_settings::kLargeTextKey), 1);
    // The whole record is searched as text, so the words would be found at any depth, in a key or
    // a value.
    const std::string record = SavedRecord().dump();
    EXPECT_EQ(record.find("Vibrat"), std::string::npos);
    EXPECT_EQ(record.find("Text"), std::string::npos);

    ASSERT_TRUE(game().TapPath(kVibrate));
    // The backend made by the restart counts from 0, so this 1 is the single press above.
    EXPECT_EQ(vibrations(), 1);  // switched on: felt at once
    ASSERT_TRUE(game().TapPath(kTextSize));
    game().Frames(1);
    EXPECT_FLOAT_EQ(drawnSize("게임 시작"), normal);
}

TEST_F(ScreensTest, AStrayPreferenceValueShowsOnAndBecomesOneOnTheNextToggle) {
    game().Start("Main");
    // Written straight to the preferences and read when the window opens. 5 is not 0, so the
    // switch shows on, yet the press stores 1; from 1 a press stores 0, as the test of the two
    // switches shows.
    game().engine().prefs().SetInt("OptionMusic", 5);
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    EXPECT_EQ(SpriteAt(kMusic), kOn);
    ASSERT_TRUE(game().TapPath(kMusic));
    EXPECT_EQ(game().engine().prefs().GetInt("OptionMusic", -1), 1);
}

TEST_F(ScreensTest, QuittingThroughTheCloseWindowStampsAndSavesTheRecord) {
    game().Start("Main");
    // An absent key reads as empty text too, so this holds whether the key is missing or blank.
    EXPECT_EQ(SavedRecord().value("LastGameTime", ""), "");
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonQuit"));
    ASSERT_TRUE(game().Tap("예"));
    game().Frames(1);
    EXPECT_FALSE(game().engine().running());
    EXPECT_NE(SavedRecord().value("LastGameTime", ""), "");
}

TEST_F(ScreensTest, QuittingFromAnotherSceneDoesNotStamp) {
    game().Start("Stage");
    // Leaves from the stage scene, so the stamp has to belong to the menu's way out and not to
    // quitting as such.
    game().Quit();
    EXPECT_EQ(SavedRecord().value("LastGameTime", ""), "");
}

TEST_F(ScreensTest, LevelUpMarkerShowsUntilTheMotionViewerIsVisited) {
    game().Start("Main");
    EXPECT_FALSE(ActiveAt("Canvas/MainWindow/ButtonMotion/ImagePointLevelUp"));
    // Set in the live record after the menu was built, so the menu has to be entered again to show
    // it. The second visit proves that seeing the marker does not clear it.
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
    // Still just short of the idle time, so the drop that follows belongs to the replay.
    EXPECT_EQ(MotionNo(kChar), 4);
    EXPECT_TRUE(DropsToTheBaseMotion(kChar));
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
    // Another app is made current first, in a run that began outside the menu, so the expected
    // value has to come from entering the menu.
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

// After a share the player reads what happened to the text, on the screen where they shared it,
// without the notice standing in the way of a press.
TEST_F(ScreensTest, TheShareNoticeTellsTheTruthStaysWithItsSceneAndTakesNoPresses) {
    using Result = engine::Platform::ShareResult;
    struct Case {
        Result result;
        const char* notice;  // empty: none
    };
    for (const Case& c : {Case{Result::Copied, "복사했어요"},
                          Case{Result::Failed, "복사하지 못했어요"}, Case{Result::Sheet, ""}}) {
        SCOPED_TRACE(c.notice);
        // A fresh run for each case, so no notice is left from the one before. It also makes a new
        // backend, so the share result has to be set after it.
        game().Restart("Main");
        game().backend().headlessPlatform().shareResult = c.result;
        ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonShare"));
        EXPECT_EQ(game().engine().notice(), c.notice);
        // An empty notice has no text to look for; the loop below then checks that neither
        // sentence is shown.
        if (*c.notice) {
            EXPECT_TRUE(game().HasText(c.notice));
        }
        for (const char* other : {"복사했어요", "복사하지 못했어요"})
            if (std::string(other) != c.notice) {
                EXPECT_FALSE(game().HasText(other)) << other;
            }
    }
    // The notice stands clear of every button of the menu (the share button it answers among
    // them), and goes with its scene.
    game().Restart("Main");
    game().backend().headlessPlatform().shareResult = Result::Copied;
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonShare"));
    const engine::DrawCommand* notice = game().driver().FindText("복사했어요");
    ASSERT_NE(notice, nullptr);
    const engine::Rect pill = notice->rect;
    for (const engine::DrawCommand& c : game().engine().displayList().commands) {
        if (!c.source || !c.source->GetComponent<engine::Button>()) continue;
        const engine::Rect& b = c.rect;
        // Boxes overlap when they do so on both axes at once. The comparisons are strict, so a
        // pill ending at 300 beside a button starting at 300 passes.
        EXPECT_FALSE(pill.x < b.x + b.w && b.x < pill.x + pill.w && pill.y < b.y + b.h &&
                     b.y < pill.y + pill.h)
            << c.source->Path();
    }
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonCreator"));
    // The player leaves right after the share, well before the notice's two seconds are over, so
    // it is the change of scene that removes it.
    game().Frames(1);
    EXPECT_EQ(scene(), "Creator");
    EXPECT_FALSE(game().HasText("복사했어요")) << "the notice followed the player";
    // Without a press it goes after about two seconds.
    game().Restart("Main");
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonShare"));
    game().Seconds(1.5);
    EXPECT_TRUE(game().HasText("복사했어요"));
    // 1.5 and 0.6 seconds make 2.1, just past the notice's time.
    game().Seconds(0.6);
    EXPECT_FALSE(game().HasText("복사했어요"));
}

// The debug control is there only in a run started with --debug, which is also the ad manager's
// test mode: the ad events fill the window.
class DebugRun : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Set before the restart, so that the menu is built with the flag already on.
        ADMobManager::testMode = true;
        game().Restart("Main");
    }
    void TearDown() override {
        // The flag is static and outlives the fixture, so leaving it on would turn the tests that
        // follow into debug runs.
        ADMobManager::testMode = false;
        ScreensTest::TearDown();
    }
};

TEST_F(ScreensTest, WithoutDebugThereIsNoDebugControl) {
    game().Start("Main");
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    EXPECT_TRUE(ActiveAt("Canvas/OptionWindow/Panel"));
    EXPECT_FALSE(ActiveAt("Canvas/OptionWindow/Panel/ButtonDebug"));
    EXPECT_EQ(TextAt("Canvas/MainWindow/TextAppVersion"), "ver 2.2.0");
    util().DebugString("하나");
    EXPECT_EQ(util().strDebug, "");
}

TEST_F(DebugRun, DebugWindowCopiesTheDebugTextWhenOpened) {
    EXPECT_EQ(TextAt("Canvas/MainWindow/TextAppVersion"), "[Test]  ver 2.2.0");
    game().Seconds(1);  // the banner loads
    EXPECT_NE(util().strDebug.find("ad: banner loaded\n"), std::string::npos) << util().strDebug;
    // Drops the ad events so that the window's text can be compared exactly; DebugString ends an
    // entry with a line break.
    util().strDebug.clear();
    util().DebugString("하나");
    util().DebugString("둘");
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    ASSERT_TRUE(ActiveAt("Canvas/OptionWindow/Panel/ButtonDebug"));
    ASSERT_TRUE(game().TapPath("Canvas/OptionWindow/Panel/ButtonDebug"));
    EXPECT_TRUE(ActiveAt("Canvas/DebugWindow"));
    EXPECT_EQ(TextAt("Canvas/DebugWindow/Panel/TextDebug"), "하나\n둘\n");
    util().DebugString("셋");
    // The frame shows that the open window keeps the text it copied; the third entry appears once
    // the window is closed and opened again.
    game().Frames(1);
    EXPECT_EQ(TextAt("Canvas/DebugWindow/Panel/TextDebug"), "하나\n둘\n");
    ASSERT_TRUE(game().TapPath("Canvas/DebugWindow/Panel/ButtonClose"));
    EXPECT_FALSE(ActiveAt("Canvas/DebugWindow"));
    ASSERT_TRUE(game().TapPath("Canvas/OptionWindow/Panel/ButtonDebug"));
    EXPECT_EQ(TextAt("Canvas/DebugWindow/Panel/TextDebug"), "하나\n둘\n셋\n");
}

TEST_F(DebugRun, TheQuitQuestionOpensAboveTheDebugWindow) {
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    ASSERT_TRUE(game().TapPath("Canvas/OptionWindow/Panel/ButtonDebug"));
    ASSERT_TRUE(ActiveAt("Canvas/DebugWindow"));
    game().driver().HoldBack(1);
    game().Frames(1);
    ASSERT_TRUE(ActiveAt("Canvas/CloseWindow"));
    // Drawn after the debug window, and its buttons take the press.
    const auto& commands = game().engine().displayList().commands;
    auto last = [&](const std::string& root) {
        // Index of the last command drawn under root, or -1 if there is none, so a close window
        // that drew nothing fails the comparison. rfind from position 0 can match at the start of
        // the path alone, which makes it a prefix test.
        int at = -1;
        for (size_t i = 0; i < commands.size(); ++i)
            if (commands[i].source && commands[i].source->Path().rfind(root, 0) == 0)
                at = static_cast<int>(i);
        return at;
    };
    EXPECT_GT(last("Canvas/CloseWindow"), last("Canvas/DebugWindow"));
    ASSERT_TRUE(game().Tap("아니요"));
    EXPECT_FALSE(ActiveAt("Canvas/CloseWindow"));
    EXPECT_TRUE(ActiveAt("Canvas/DebugWindow"));
}

}  // namespace
