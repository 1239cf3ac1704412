// The two windows of the play scene as the table and the counters drive them: which buttons and
// lines a popup row shows, and the interstitial that every third retry of the lose result brings.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/play_fixture.h"

namespace {

using play_testing::PlayTest;

class PlayWindows : public PlayTest {};

TEST_F(PlayWindows, APopupRowDecidesItsButtonsAndShowsEveryLineEvenAnEmptyOne) {
    EnterStage(1);
    struct Case {
        const char* what;
        int buttonType;
        std::string lines[3];
        bool yesNo, ok;
    };
    const Case cases[] = {
        {"yes and no", 1, {"첫 줄", "둘째 줄", ""}, true, false},
        {"OK alone", 0, {"한 줄", "", ""}, false, true},
        {"no button for another code", 2, {"", "가운데", "끝"}, false, false},
    };
    PopupWindowController& popup = *PopupWindowController::instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every kind reads the same row here, so the case is the row.
        CsvTable table;
        for (int kind = 0; kind < 6; ++kind)
            table.push_back({{"Box Type", int32_t{0}},
                             {"Button Type", int32_t{c.buttonType}},
                             {"Title", std::string("제목")},
                             {"Text0", c.lines[0]},
                             {"Text1", c.lines[1]},
                             {"Text2", c.lines[2]}});
        util().popupWindowList = table;
        popup.SetPopupWindow(E_POPUPWIN::addgold_by_ad);
        game().Frames(1);
        auto shown = [&](const char* name) {
            return UtilController::getChildObject(popup.popupWindow, name)->activeInHierarchy();
        };
        EXPECT_EQ(shown("ButtonYes"), c.yesNo);
        EXPECT_EQ(shown("ButtonNo"), c.yesNo);
        EXPECT_EQ(shown("ButtonOK"), c.ok);
        for (int j = 0; j < 3; ++j) {
            const std::string name = "Text" + std::to_string(j);
            EXPECT_TRUE(shown(name.c_str())) << name;
            auto* text = UtilController::getChildObject(popup.popupWindow, name)
                             ->GetComponent<engine::Text>();
            EXPECT_EQ(text->text, c.lines[j]) << name;
            if (!c.lines[j].empty()) {
                EXPECT_TRUE(game().HasText(c.lines[j]));
            }
        }
        popup.popupWindow->SetActive(false);
    }
}

// The lose result retries the question; every third retry also shows an interstitial. Play never
// opens it, so the test opens it the way a caller would, after a right answer as play would have.
TEST_F(PlayWindows, EveryThirdRetryOfTheLoseResultShowsAnInterstitial) {
    EnterStage(1, 1);
    network().CompleteLoadsNow();
    AnswerRightAndWait();
    if (network().ShowingInterstitial()) network().CloseInterstitial();
    ExpectAtQuestion(1, 2);
    for (int retry = 1; retry <= 6; ++retry) {
        SCOPED_TRACE(retry);
        network().CompleteLoadsNow();
        ASSERT_TRUE(ADMobManager::instance->isLoadInterstitial());
        result()->SetResultWindow(E_RESULT::lose);
        game().Frames(1);
        ASSERT_TRUE(result()->resultLose->activeInHierarchy());
        ASSERT_TRUE(game().Tap("예"));
        EXPECT_FALSE(ResultShown());
        EXPECT_EQ(network().ShowingInterstitial(), retry % 3 == 0);
        if (network().ShowingInterstitial()) network().CloseInterstitial();
        game().Frames(1);
        ExpectAtQuestion(1, 2);
    }
}

}  // namespace
