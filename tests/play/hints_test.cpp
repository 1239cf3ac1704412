// The two helps of quiz play, pressed on the play scene's buttons and on the popup window, with an
// advertisement loaded or none: the advert hint text and the red tile of the one-syllable hint.
#include <gtest/gtest.h>

#include "play/hint_panel.h"
#include "tests/support/play_fixture.h"

namespace {

using play_testing::PlayTest;

enum class Help { AdvertHint, OneSyllable };
enum class AdEnd { Dismissed, WatchedToEnd, ClosedEarly, NotShown };

class Hints : public PlayTest {
protected:
    // Enters play at the first question of `kind` that carries an advert hint, then lets the advert
    // check (every 3 seconds) see what the network has loaded.
    void EnterQuestionOfKind(int kind) {
        EnterGame([&](SaveData& s) {
            const play_testing::StageStep at = FindQuestion([kind](const CsvRow& r) {
                return play_testing::KindOf(r) == kind && !CellText(r, "adhint").empty();
            });
            s.nowStage = s.lastStage = at.stage;
            s.lastStep = at.step;
        });
        ASSERT_EQ(play()->NowQuestData.Type, kind);
        game().Seconds(3.1);
    }
    engine::GameObject* AdHintButton(int kind) {
        return kind == 0   ? play()->buttonAdHint0
               : kind == 1 ? play()->buttonAdHint1
                           : play()->buttonAdHint2;
    }
    bool Pressable(engine::GameObject* button) {
        return button->activeInHierarchy() && button->GetComponent<engine::Button>()->interactable;
    }
    // Whether the button and its label are drawn in the disabled tint (else in their own colours).
    bool DrawnDimmed(engine::GameObject* button) {
        const engine::GameObject* label = UtilController::getChildObject(button, "Text");
        int dimmed = 0, drawn = 0;
        for (const engine::DrawCommand& c : game().engine().displayList().commands) {
            if (c.source != button && c.source != label) continue;
            ++drawn;
            const engine::Color own = c.source == button
                                          ? button->GetComponent<engine::Image>()->color
                                          : label->GetComponent<engine::Text>()->color;
            const engine::Color& t = engine::Button::kDisabledTint;
            if (c.color == engine::Color{own.r * t.r, own.g * t.g, own.b * t.b, own.a * t.a})
                ++dimmed;
            else
                EXPECT_EQ(c.color, own);
        }
        EXPECT_EQ(drawn, 2) << "the button and its label";
        return dimmed == drawn;
    }
    std::string Caption() { return util().GetString(E_STRING::HintAferAD); }
    // The tiles drawn red; at most one is expected. A red tile also shows the hint's mark, so the
    // hint never rests on colour alone, and no other tile does.
    std::vector<std::string> RedTiles() {
        std::vector<std::string> red, marked;
        for (auto* tile : play()->buttonQuests0) {
            if (LabelColour(tile) == engine::Color{1, 0, 0, 1}) red.push_back(LabelOf(tile));
            if (UtilController::getChildObject(tile, "HintMark")->activeInHierarchy())
                marked.push_back(LabelOf(tile));
        }
        EXPECT_EQ(marked, red);
        return red;
    }
    // The labels carry the colour the scene gives them, read from the scene file's first tile.
    void ExpectTileLabelsInTheSceneColour() {
        std::ifstream in(testing_support::SourceResources() / "Scenes" / "Game.json");
        const nlohmann::json scene = nlohmann::json::parse(in);
        std::string hex;
        std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& o) {
            if (!hex.empty() || !o.is_object()) return;
            if (o.value("name", "") == "Tile00")
                for (const auto& child : o["children"])
                    if (child.value("name", "") == "Text") hex = child["text"]["color"];
            for (const auto& child : o.value("children", nlohmann::json::array())) find(child);
        };
        for (const auto& root : scene["objects"]) find(root);
        engine::Color own;
        ASSERT_TRUE(engine::Color::Parse(hex, own)) << "no label colour for the first tile";
        for (auto* tile : play()->buttonQuests0) EXPECT_EQ(LabelColour(tile), own) << LabelOf(tile);
    }
    std::string FocusedSyllable() {
        return play_testing::Syllables(play()->NowQuestData.Answer)
            .at(static_cast<size_t>(play()->focusAnswerIndex));
    }
    // Whether the help has been given on the shown question.
    bool Granted(Help help, int kind) {
        if (help == Help::OneSyllable) {
            auto red = RedTiles();
            EXPECT_LE(red.size(), 1u);
            if (red.size() == 1) {
                EXPECT_EQ(red[0], FocusedSyllable());
            }
            return red.size() == 1;
        }
        const std::string& hint = play()->NowQuestData.AdHint;
        if (LabelOf(AdHintButton(kind)) == Caption()) return false;
        // Every kind's advert-hint button gets the text, the hidden ones included; a text too long
        // to read on the button is in the hint panel, and the button says so.
        for (int k = 0; k < 3; ++k) {
            const std::string label = LabelOf(AdHintButton(k));
            if (label != hint) {
                EXPECT_EQ(label, hint_panel::kOpenLabel) << k;
            }
        }
        if (LabelOf(AdHintButton(kind)) == hint_panel::kOpenLabel) {
            EXPECT_TRUE(game().HasText(hint));
        }
        return true;
    }
    void EndAd(AdEnd end) {
        switch (end) {
            case AdEnd::Dismissed:
                ASSERT_TRUE(game().Tap("닫기"));
                break;
            case AdEnd::WatchedToEnd:
                network().WatchToEnd();
                break;
            case AdEnd::ClosedEarly:
                ASSERT_TRUE(game().Tap("건너뛰기"));
                break;
            case AdEnd::NotShown:
                break;
        }
    }
};

struct HintCase {
    const char* name;
    Help help;
    int kind;        // question kind
    bool adLoaded;   // the network fills its loads
    bool pressable;  // the help button takes the press
    AdEnd end;       // how the advertisement shown for the press ends
    bool granted;    // the help shows one second after the advertisement
};

class HelpButtons : public Hints, public testing::WithParamInterface<HintCase> {};

TEST_P(HelpButtons, GrantOneSecondAfterTheAdvertisementOrAtOnceWithoutOne) {
    const HintCase& c = GetParam();
    if (!c.adLoaded) NoAdsFill();
    EnterQuestionOfKind(c.kind);
    engine::GameObject* button =
        c.help == Help::AdvertHint ? AdHintButton(c.kind) : play()->buttonHintOneWord0;
    ASSERT_TRUE(button->activeInHierarchy());
    EXPECT_EQ(Pressable(button), c.pressable);
    EXPECT_EQ(DrawnDimmed(button), !c.pressable);
    EXPECT_FALSE(Granted(c.help, c.kind));

    const int step = play()->gameStep;
    TapObject(button);
    const bool shown = network().ShowingInterstitial() || network().ShowingVideo();
    EXPECT_EQ(shown, c.end != AdEnd::NotShown);
    if (shown) {
        // Nothing is granted while the advertisement covers the play screen.
        game().Seconds(2);
        EXPECT_FALSE(Granted(c.help, c.kind));
        EndAd(c.end);
        EXPECT_FALSE(network().ShowingInterstitial() || network().ShowingVideo());
    }
    game().Seconds(0.9);
    EXPECT_FALSE(Granted(c.help, c.kind));
    game().Seconds(0.2);
    EXPECT_EQ(Granted(c.help, c.kind), c.granted);
    // Play itself is untouched: the question stays and is not judged.
    EXPECT_FALSE(play()->bAnswer);
    EXPECT_EQ(play()->gameStep, step);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpButtons,
    testing::Values(
        HintCase{"AdvertHintWordPuzzleInterstitial", Help::AdvertHint, 0, true, true,
                 AdEnd::Dismissed, true},
        // The word puzzle's advert-hint button only works while an interstitial is loaded.
        HintCase{"AdvertHintWordPuzzleNoAd", Help::AdvertHint, 0, false, false, AdEnd::NotShown,
                 false},
        HintCase{"AdvertHintFourChoiceInterstitial", Help::AdvertHint, 1, true, true,
                 AdEnd::Dismissed, true},
        HintCase{"AdvertHintFourChoiceNoAd", Help::AdvertHint, 1, false, true, AdEnd::NotShown,
                 true},
        HintCase{"AdvertHintTwoChoiceNoAd", Help::AdvertHint, 2, false, true, AdEnd::NotShown,
                 true},
        HintCase{"OneSyllableVideoWatched", Help::OneSyllable, 0, true, true, AdEnd::WatchedToEnd,
                 true},
        HintCase{"OneSyllableVideoClosedEarly", Help::OneSyllable, 0, true, true,
                 AdEnd::ClosedEarly, false},
        // The one-syllable button only works while a rewarded video is loaded.
        HintCase{"OneSyllableNoVideo", Help::OneSyllable, 0, false, false, AdEnd::NotShown, false}),
    [](const testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST_F(Hints, TheRedTileFollowsTheFocusAtTheEndOfTheWaitAndGoesAtTheNextTap) {
    EnterQuestionOfKind(0);
    ASSERT_GE(play_testing::Syllables(play()->NowQuestData.Answer).size(), 2u);
    TapObject(play()->buttonHintOneWord0);
    ASSERT_TRUE(network().ShowingVideo());
    network().WatchToEnd();
    // The player fills the first slot during the wait: the mark is for the second slot's syllable.
    TapRightTile();
    ASSERT_EQ(play()->focusAnswerIndex, 1);
    game().Seconds(1.1);
    ASSERT_EQ(RedTiles(), std::vector<std::string>{FocusedSyllable()});
    TapObject(play()->buttonAnswers0.at(0));
    EXPECT_TRUE(RedTiles().empty());
    ExpectTileLabelsInTheSceneColour();
}

TEST_F(Hints, AMarkThatArrivesAfterTheVerdictIsGoneWithTheNextPuzzle) {
    // Two word puzzles in a row, the first with an advert hint (so the video button shows).
    const CsvTable* table = nullptr;
    EnterGame([&](SaveData& s) {
        table = &util().quizData;
        for (size_t r = 0; r + 1 < table->size(); ++r)
            if (r % Globals::MAX_STEP < Globals::MAX_STEP - 1 &&
                play_testing::KindOf((*table)[r]) == 0 &&
                play_testing::KindOf((*table)[r + 1]) == 0) {
                s.nowStage = s.lastStage = static_cast<int>(r) / Globals::MAX_STEP + 1;
                s.lastStep = static_cast<int>(r) % Globals::MAX_STEP;
                return;
            }
        ADD_FAILURE() << "no two word puzzles in a row";
    });
    game().Seconds(3.1);
    const int step = play()->gameStep;
    TapObject(play()->buttonHintOneWord0);
    network().WatchToEnd();
    // Answered before the hint's second has passed: the mark lands on the answered puzzle.
    Answer(true);
    game().Seconds(1.1);
    ASSERT_EQ(RedTiles().size(), 1u);
    game().Seconds(0.5);
    ASSERT_EQ(play()->gameStep, step + 1);
    ASSERT_EQ(play()->NowQuestData.Type, 0);
    EXPECT_TRUE(RedTiles().empty());
    ExpectTileLabelsInTheSceneColour();
}

TEST_F(Hints, BetweenTwoAdvertChecksTheButtonGrantsAtOnceWhenNoVideoIsLeft) {
    EnterQuestionOfKind(0);
    TapObject(play()->buttonHintOneWord0);
    ASSERT_TRUE(network().ShowingVideo());
    // The video is used up and its reload fails; the button stays usable until the next check.
    network().FailNextLoad();
    network().WatchToEnd();
    game().Seconds(1.1);
    ASSERT_EQ(RedTiles().size(), 1u);
    TapObject(play()->buttonAnswers0.at(0));
    ASSERT_TRUE(RedTiles().empty());
    ASSERT_TRUE(Pressable(play()->buttonHintOneWord0));
    TapObject(play()->buttonHintOneWord0);
    EXPECT_FALSE(network().ShowingVideo());
    game().Seconds(1.1);
    EXPECT_EQ(RedTiles(), std::vector<std::string>{FocusedSyllable()});
    // The press asked for a new video, which has loaded meanwhile.
    EXPECT_TRUE(ADMobManager::instance->isLoadReward());
}

TEST_F(Hints, ARevealedAdvertHintCanBeAskedForAgain) {
    EnterQuestionOfKind(1);
    TapObject(play()->buttonAdHint1);
    ASSERT_TRUE(game().Tap("닫기"));
    game().Seconds(1.1);
    ASSERT_EQ(LabelOf(play()->buttonAdHint1), play()->NowQuestData.AdHint);
    network().CompleteLoadsNow();
    TapObject(play()->buttonAdHint1);
    EXPECT_TRUE(network().ShowingInterstitial());
    ASSERT_TRUE(game().Tap("닫기"));
    game().Seconds(1.1);
    EXPECT_EQ(LabelOf(play()->buttonAdHint1), play()->NowQuestData.AdHint);
}

// A hint that reads on its button stays there; one too long for it opens in the hint panel, which
// 닫기 closes and the button opens again, without another advertisement.
TEST_F(Hints, AHintTooLongForItsButtonOpensInThePanel) {
    const struct {
        const char* hint;
        bool inPanel;
    } cases[] = {
        {"과일이에요", false},
        {"밀라노의 수도원 식당 벽에 있는 이 그림의 화가는 비행기와 잠수함의 설계도도 남겼어요",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        EnterQuestionOfKind(0);
        play()->NowQuestData.AdHint = c.hint;
        play()->InterstitialHintByAD();
        game().Frames(1);
        EXPECT_EQ(LabelOf(play()->buttonAdHint0), c.inPanel ? hint_panel::kOpenLabel : c.hint);
        EXPECT_EQ(play()->hintPanel->activeSelf(), c.inPanel);
        EXPECT_TRUE(game().HasText(c.hint));
        if (!c.inPanel) continue;
        ASSERT_TRUE(game().Tap("닫기"));
        EXPECT_FALSE(play()->hintPanel->activeSelf());
        EXPECT_FALSE(game().HasText(c.hint));
        TapObject(play()->buttonAdHint0);
        EXPECT_FALSE(network().ShowingInterstitial());
        EXPECT_TRUE(play()->hintPanel->activeSelf());
        EXPECT_TRUE(game().HasText(c.hint));
    }
}

TEST_F(Hints, TheNextQuestionShowsItsOwnCaptionAgain) {
    EnterQuestionOfKind(1);
    TapObject(play()->buttonAdHint1);
    ASSERT_TRUE(game().Tap("닫기"));
    game().Seconds(1.1);
    ASSERT_EQ(LabelOf(play()->buttonAdHint1), play()->NowQuestData.AdHint);
    // A wrong answer draws the question afresh, caption included.
    Answer(false);
    if (network().ShowingInterstitial()) {
        ASSERT_TRUE(game().Tap("닫기"));
    }
    game().Seconds(1.6);
    if (network().ShowingInterstitial()) {
        ASSERT_TRUE(game().Tap("닫기"));
    }
    EXPECT_EQ(LabelOf(play()->buttonAdHint1), Caption());
}

// The popup window's offers of the same helps, for gold or for a video. Nothing in play opens the
// popup, so the test opens it the way a caller would and then presses its buttons.
struct PopupCase {
    const char* name;
    E_POPUPWIN kind;
    bool adLoaded;
    AdEnd end;
    Help help;
    bool granted;
    int goldBefore, goldAfter;
};

class PopupHelp : public Hints, public testing::WithParamInterface<PopupCase> {};

TEST_P(PopupHelp, YesGivesTheHelpItOffers) {
    const PopupCase& c = GetParam();
    if (!c.adLoaded) NoAdsFill();
    EnterQuestionOfKind(0);
    save().gold = c.goldBefore;
    PopupWindowController::instance->SetPopupWindow(c.kind);
    game().Frames(1);
    ASSERT_TRUE(PopupWindowController::instance->popupWindow->activeSelf());
    ASSERT_TRUE(game().Tap("예"));
    EXPECT_FALSE(PopupWindowController::instance->popupWindow->activeSelf());
    EXPECT_EQ(network().ShowingVideo(), c.end != AdEnd::NotShown);
    EndAd(c.end);
    EXPECT_EQ(save().gold, c.goldAfter);
    EXPECT_EQ(play()->goldText->text, std::to_string(c.goldAfter));
    game().Seconds(0.9);
    EXPECT_FALSE(Granted(c.help, 0));
    game().Seconds(0.2);
    EXPECT_EQ(Granted(c.help, 0), c.granted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PopupHelp,
    testing::Values(PopupCase{"OneSyllableForGold", E_POPUPWIN::oneword_by_gold, true,
                              AdEnd::NotShown, Help::OneSyllable, true, 100, 70},
                    // The price is not compared with the gold held.
                    PopupCase{"OneSyllableForGoldIntoDebt", E_POPUPWIN::oneword_by_gold, true,
                              AdEnd::NotShown, Help::OneSyllable, true, 10, -20},
                    PopupCase{"OneSyllableVideoWatched", E_POPUPWIN::oneword_by_adview, true,
                              AdEnd::WatchedToEnd, Help::OneSyllable, true, 0, 0},
                    PopupCase{"OneSyllableVideoClosedEarly", E_POPUPWIN::oneword_by_adview, true,
                              AdEnd::ClosedEarly, Help::OneSyllable, false, 0, 0},
                    PopupCase{"OneSyllableNoVideo", E_POPUPWIN::oneword_by_adview, false,
                              AdEnd::NotShown, Help::OneSyllable, true, 0, 0},
                    PopupCase{"AdvertHintVideoWatched", E_POPUPWIN::hint_by_adview, true,
                              AdEnd::WatchedToEnd, Help::AdvertHint, true, 0, 0},
                    PopupCase{"AdvertHintVideoClosedEarly", E_POPUPWIN::hint_by_adview, true,
                              AdEnd::ClosedEarly, Help::AdvertHint, false, 0, 0},
                    PopupCase{"AdvertHintNoVideo", E_POPUPWIN::hint_by_adview, false,
                              AdEnd::NotShown, Help::AdvertHint, true, 0, 0}),
    [](const testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST_F(Hints, AVerdictWaitsWhileThePopupIsOpen) {
    EnterQuestionOfKind(1);
    Answer(true);
    PopupWindowController::instance->SetPopupWindow(E_POPUPWIN::addgold_by_ad);
    game().Seconds(3);
    EXPECT_TRUE(play()->bAnswer);
    ASSERT_TRUE(game().Tap("확인"));
    EXPECT_FALSE(PopupWindowController::instance->popupWindow->activeSelf());
    game().Seconds(1.4);
    EXPECT_TRUE(play()->bAnswer);
    game().Seconds(0.2);
    EXPECT_FALSE(play()->bAnswer);
}

}  // namespace

namespace {

TEST_F(Hints, AdvertEndingsReachThePlayScreenOnlyWhileItRuns) {
    EnterStage(1);
    EXPECT_EQ(AdRewardReceiver::Current(), play());
    game().engine().LoadScene("Main");
    game().Frames(1);
    EXPECT_EQ(AdRewardReceiver::Current(), nullptr) << "the stage that has gone still receives";
    ASSERT_TRUE(game().Tap("오늘의 초성"));
    game().Frames(2);
    EXPECT_NE(AdRewardReceiver::Current(), nullptr) << "the daily set receives its own hints";
}

}  // namespace
