// The how-to cards of a first launch: shown once as the start-up scene leads a new player to the
// menu, paged or skipped, kept in the preferences (never the save), and opened again from 설정.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/player_settings.h"
#include "screens/welcome_cards.h"
#include "tests/support/screens_fixture.h"

namespace {

class Welcome : public ScreensTest {
protected:
    void Launch() {
        game().PlayAsNewPlayer();
        game().Restart("Start");
        game().Seconds(1.0);  // the title card leads to the menu
        ASSERT_EQ(scene(), "Main");
        game().Settle();
    }
    bool CardsShown() { return game().Find("Canvas/WelcomeWindow")->activeSelf(); }
    std::string FileText(const char* name) {
        std::ifstream in(game().dataFolder() / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Welcome, AFirstLaunchShowsTheCardsOnceWhetherPagedThroughOrSkipped) {
    struct Case {
        const char* what;
        int nextTaps;  // 다음 before the last card's 시작하기, or -1 to skip at the first card
    };
    for (const Case c : {Case{"paged to the end", 2}, Case{"skipped", -1}}) {
        SCOPED_TRACE(c.what);
        game().Quit();  // a new player: no preferences yet
        std::filesystem::remove(game().dataFolder() / "prefs.json");
        Launch();
        ASSERT_TRUE(CardsShown());
        EXPECT_TRUE(game().HasText("초성 퀴즈"));
        EXPECT_TRUE(game().HasText("1 / 3"));
        if (c.nextTaps < 0) {
            ASSERT_TRUE(game().Tap("건너뛰기"));
        } else {
            for (int i = 0; i < c.nextTaps; ++i) ASSERT_TRUE(game().Tap("다음"));
            EXPECT_TRUE(game().HasText("3 / 3"));
            ASSERT_TRUE(game().Tap("시작하기"));
        }
        game().Settle();
        EXPECT_FALSE(CardsShown());
        EXPECT_NE(FileText("prefs.json").find(player_settings::kWelcomeSeenKey), std::string::npos);
        EXPECT_EQ(FileText("mySave.dat").find(player_settings::kWelcomeSeenKey), std::string::npos)
            << "kept in the save";
        // The next launch goes straight to the menu.
        Launch();
        EXPECT_FALSE(CardsShown());
    }
}

TEST_F(Welcome, ARunStartedAtTheMenuShowsNoCardsAndSettingsOpensThemAgain) {
    game().PlayAsNewPlayer();
    game().Restart("Main");
    game().Settle();
    EXPECT_FALSE(CardsShown());
    ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
    game().Settle();
    ASSERT_TRUE(game().Tap("게임 방법"));
    game().Settle();
    ASSERT_TRUE(CardsShown());
    EXPECT_TRUE(game().HasText("1 / 3"));
    ASSERT_TRUE(game().Tap("건너뛰기"));
    EXPECT_FALSE(CardsShown());
    EXPECT_TRUE(game().Find("Canvas/OptionWindow")->activeSelf()) << "back where it was opened";
}

// One Back press of any length (a tap, about 100 ms, half a second) while the cards are open
// closes them and does nothing else: the quit question stays shut, the options window they were
// opened from stays. The next press asks to quit, as on the menu.
TEST_F(Welcome, BackClosesTheCardsAndNothingElse) {
    struct Case {
        const char* what;
        bool fromSettings;
        int frames;
    };
    for (const Case c :
         {Case{"first launch, a tap", false, 1}, Case{"first launch, held", false, 6},
          Case{"first launch, long", false, 30}, Case{"from 설정, a tap", true, 1},
          Case{"from 설정, long", true, 30}}) {
        SCOPED_TRACE(c.what);
        game().Quit();
        std::filesystem::remove(game().dataFolder() / "prefs.json");
        if (c.fromSettings) {
            game().Restart("Main");
            game().Settle();
            ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
            ASSERT_TRUE(game().Tap("게임 방법"));
        } else {
            Launch();
        }
        game().Settle();
        ASSERT_TRUE(CardsShown());
        game().driver().HoldBack(c.frames);
        game().Frames(2);
        EXPECT_FALSE(CardsShown());
        EXPECT_TRUE(game().engine().running());
        EXPECT_EQ(scene(), "Main");
        EXPECT_FALSE(ActiveAt("Canvas/CloseWindow")) << "one Back answered twice";
        EXPECT_EQ(ActiveAt("Canvas/OptionWindow"), c.fromSettings);
        EXPECT_NE(FileText("prefs.json").find(player_settings::kWelcomeSeenKey), std::string::npos)
            << "Back skips the cards: they do not open by themselves again";

        game().driver().HoldBack(1);
        game().Frames(1);
        EXPECT_TRUE(ActiveAt("Canvas/CloseWindow"));
    }
}

}  // namespace
