// The ad manager over the real scenes: what the player sees with and without loaded ads, what each
// way out of an ad hands back to quiz play, the banner, and the one manager of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/util_controller.h"
#include "engine/core/utf8.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/ad_reward_receiver.h"
#include "outreach/other_app_controller.h"
#include "outreach/simulated_network.h"
#include "play/game_window_controller.h"
#include "play/popup_window_controller.h"
#include "play/result_window_controller.h"
#include "tests/support/game_fixture.h"

namespace {

constexpr const char* kLetterHint = "Canvas/GameType0/ButtonHintOneWord";
constexpr const char* kAdHint = "Canvas/GameType0/ButtonAdHint";
constexpr const char* kAdHintLabel = "광고 보고 힌트";
const engine::Color kRed{1, 0, 0, 1};

class AdsTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        GameTest::TearDown();
        ads::SimulatedNetwork::settings = savedSettings_;
    }

    ads::SimulatedNetwork& net() { return ads::SimulatedNetwork::Current(); }
    ADMobManager& admob() { return *ADMobManager::instance; }
    GameWindowController& play() { return *GameWindowController::instance; }

    // Stage 1 opens on a word puzzle. After three seconds the first loads have settled and play
    // has looked again at which advert buttons can be pressed.
    void StartStageOne(float fill) {
        ads::SimulatedNetwork::settings.fill = fill;
        game().Start("Game");
        game().Seconds(3.1);
        ASSERT_EQ(play().NowQuestData.Type, 0);
    }

    bool Interactable(const char* path) {
        return game().Find(path)->GetComponent<engine::Button>()->interactable;
    }
    std::string LabelOf(engine::GameObject* o) {
        return UtilController::getChildObject(o, "Text")->GetComponent<engine::Text>()->text;
    }
    std::string AdHintText() { return LabelOf(game().Find(kAdHint)); }
    std::string WantedSyllable() {
        return engine::SplitUtf8(play().NowQuestData.Answer)
            .at(static_cast<size_t>(play().focusAnswerIndex));
    }
    // The labels of the syllable tiles marked red.
    std::vector<std::string> RedTiles() {
        std::vector<std::string> red;
        for (auto* tile : play().buttonQuests0) {
            auto* t = UtilController::getChildObject(tile, "Text")->GetComponent<engine::Text>();
            if (t->color == kRed) red.push_back(t->text);
        }
        return red;
    }
    // Taps the tile for the focused slot, or any other tile when `right` is false.
    void TapTile(bool right) {
        const std::string want = WantedSyllable();
        for (auto* tile : play().buttonQuests0)
            if ((LabelOf(tile) == want) == right) {
                engine::Rect r = tile->CanvasRect();
                game().driver().TapAt(r.CenterX(), r.CenterY());
                return;
            }
        FAIL() << "no tile for " << want;
    }
    std::string FirstSlot() { return LabelOf(play().buttonAnswers0.at(0)); }

    ads::NetworkSettings savedSettings_ = ads::SimulatedNetwork::settings;
};

TEST_F(AdsTest, WithNoVideoLoadedTheLetterHintCannotBePressedAndGivesNothing) {
    StartStageOne(0.0f);
    EXPECT_FALSE(admob().isLoadReward());
    EXPECT_FALSE(Interactable(kLetterHint));
    EXPECT_FALSE(Interactable(kAdHint));
    const int loads = net().loadsRequested();

    ASSERT_TRUE(game().TapPath(kLetterHint));
    ASSERT_TRUE(game().TapPath(kAdHint));
    game().Seconds(1.5);
    EXPECT_FALSE(net().ShowingVideo());
    EXPECT_FALSE(net().ShowingInterstitial());
    EXPECT_TRUE(RedTiles().empty());
    EXPECT_EQ(AdHintText(), kAdHintLabel);
    EXPECT_EQ(net().loadsRequested(), loads);
    EXPECT_EQ(admob().rewardType, E_REWARD::none);
}

TEST_F(AdsTest, ARewardAskedForWithNoVideoLoadedIsGrantedAtOnceAndAVideoIsRequested) {
    StartStageOne(0.0f);
    // The hint popup's Yes asks for a hint video.
    PopupWindowController::instance->SetPopupWindow(E_POPUPWIN::hint_by_adview);
    game().Frames(1);
    int loads = net().loadsRequested();
    ASSERT_TRUE(game().Tap("예"));
    EXPECT_FALSE(net().ShowingVideo());
    EXPECT_EQ(net().loadsRequested(), loads + 1);
    game().Seconds(0.9);
    EXPECT_EQ(AdHintText(), kAdHintLabel);
    game().Seconds(0.2);
    EXPECT_EQ(AdHintText(), play().NowQuestData.AdHint);

    // The doubled-experience offer restarts the stage at once with double pay.
    const float pay = play().addExp;
    TapTile(true);
    ASSERT_FALSE(FirstSlot().empty());
    ResultWindowController::instance->SetResultWindow(E_RESULT::chance);
    game().Frames(1);
    loads = net().loadsRequested();
    ASSERT_TRUE(game().Tap("예"));
    EXPECT_FALSE(net().ShowingVideo());
    EXPECT_TRUE(play().bDoubleExp);
    EXPECT_FLOAT_EQ(play().addExp, 2 * pay);
    EXPECT_TRUE(FirstSlot().empty());
    EXPECT_EQ(net().loadsRequested(), loads + 1);
}

TEST_F(AdsTest, ALetterVideoWatchedToTheEndMarksTheTileOnceTheRewardComesAndReloads) {
    StartStageOne(1.0f);
    ASSERT_TRUE(admob().isLoadReward());
    ASSERT_TRUE(Interactable(kLetterHint));
    const int loads = net().loadsRequested();

    ASSERT_TRUE(game().Tap("한 글자 힌트"));
    ASSERT_TRUE(net().ShowingVideo());
    EXPECT_TRUE(game().HasText("보상형 광고"));
    EXPECT_TRUE(game().HasText("초 후 보상"));
    EXPECT_FALSE(admob().isLoadReward());
    // The video takes every press: the tiles beneath do not fill a slot.
    TapTile(true);
    EXPECT_TRUE(FirstSlot().empty());

    game().Seconds(4.5);
    EXPECT_FALSE(game().HasText("보상을 받았어요!"));
    game().Seconds(0.6);
    EXPECT_TRUE(game().HasText("보상을 받았어요!"));
    EXPECT_TRUE(RedTiles().empty());  // granted one second after the reward
    game().Seconds(1.1);
    EXPECT_EQ(RedTiles(), std::vector<std::string>{WantedSyllable()});

    EXPECT_EQ(net().loadsRequested(), loads);
    ASSERT_TRUE(game().Tap("닫기"));
    EXPECT_FALSE(net().ShowingVideo());
    EXPECT_EQ(net().loadsRequested(), loads + 1);
    EXPECT_EQ(RedTiles().size(), 1u);
    game().Seconds(0.6);
    EXPECT_TRUE(admob().isLoadReward());
}

TEST_F(AdsTest, ALetterVideoClosedEarlyBySkipOrBackGivesNothingAndReloads) {
    StartStageOne(1.0f);
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "Back key" : "skip button");
        ASSERT_TRUE(admob().isLoadReward());
        const int loads = net().loadsRequested();
        ASSERT_TRUE(game().Tap("한 글자 힌트"));
        ASSERT_TRUE(net().ShowingVideo());
        game().Seconds(2.0);
        if (byBack) {
            game().driver().HoldBack(3);
        } else {
            ASSERT_TRUE(game().Tap("건너뛰기"));
        }
        EXPECT_FALSE(net().ShowingVideo());
        EXPECT_EQ(net().loadsRequested(), loads + 1);
        game().Seconds(1.5);
        EXPECT_TRUE(RedTiles().empty());
        // The Back key closed the video and never reached the scene, which would leave for Main.
        EXPECT_EQ(game().engine().sceneName(), "Game");
        game().Seconds(2.0);  // the reload fills, and play sees the button usable again
    }
}

TEST_F(AdsTest, ADoubledExperienceVideoPaysDoubleWhenWatchedAndRestartsPlainWhenClosedEarly) {
    StartStageOne(1.0f);
    const float pay = play().addExp;
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        play().bDoubleExp = false;  // as a won stage leaves it
        TapTile(true);
        ASSERT_FALSE(FirstSlot().empty());
        ResultWindowController::instance->SetResultWindow(E_RESULT::chance);
        game().Frames(1);
        ASSERT_TRUE(game().Tap("예"));
        ASSERT_TRUE(net().ShowingVideo());
        EXPECT_FALSE(FirstSlot().empty());  // nothing happens before the video ends
        if (watch) {
            EXPECT_FALSE(play().bDoubleExp);
            game().Seconds(5.1);
            EXPECT_TRUE(play().bDoubleExp);
            EXPECT_FLOAT_EQ(play().addExp, 2 * pay);
            ASSERT_TRUE(game().Tap("닫기"));
            EXPECT_TRUE(play().bDoubleExp);
        } else {
            game().Seconds(1.0);
            ASSERT_TRUE(game().Tap("건너뛰기"));
            EXPECT_FALSE(play().bDoubleExp);
            EXPECT_FLOAT_EQ(play().addExp, pay);
        }
        EXPECT_FALSE(net().ShowingVideo());
        EXPECT_TRUE(FirstSlot().empty());  // the stage restarted
        game().Seconds(0.6);
        ASSERT_TRUE(admob().isLoadReward());
    }
}

TEST_F(AdsTest, TheAdvertHintWaitsForTheInterstitialToBeDismissed) {
    StartStageOne(1.0f);
    ASSERT_TRUE(admob().isLoadInterstitial());
    ASSERT_TRUE(Interactable(kAdHint));
    auto* first = admob().interstitial.get();
    const int loads = net().loadsRequested();

    ASSERT_TRUE(game().Tap(kAdHintLabel));
    ASSERT_TRUE(net().ShowingInterstitial());
    // It says it stays until closed, and it does.
    EXPECT_TRUE(game().HasText("닫기를 누르면 퀴즈로 돌아가요"));
    game().Seconds(2.0);
    EXPECT_TRUE(net().ShowingInterstitial());
    EXPECT_EQ(AdHintText(), kAdHintLabel);
    EXPECT_EQ(net().loadsRequested(), loads);

    ASSERT_TRUE(game().Tap("닫기"));
    EXPECT_FALSE(net().ShowingInterstitial());
    EXPECT_NE(admob().interstitial.get(), first);
    EXPECT_EQ(net().loadsRequested(), loads + 1);
    game().Seconds(0.9);
    EXPECT_EQ(AdHintText(), kAdHintLabel);
    game().Seconds(0.2);
    EXPECT_EQ(AdHintText(), play().NowQuestData.AdHint);
    EXPECT_TRUE(admob().isLoadInterstitial());
}

TEST_F(AdsTest, AWrongAnswerReturnsBehindAnInterstitialOnlyWhenOneIsLoaded) {
    for (float fill : {1.0f, 0.0f}) {
        SCOPED_TRACE(fill > 0 ? "loaded" : "not loaded");
        // Each run makes its network from the settings in force when it starts.
        ads::SimulatedNetwork::settings.fill = fill;
        if (fill > 0)
            game().Start("Game");
        else
            game().Restart("Game");
        game().Seconds(3.1);
        ASSERT_EQ(play().NowQuestData.Type, 0);
        const std::string quest = play().NowQuestData.Quest;
        auto* before = admob().interstitial.get();
        const int loads = net().loadsRequested();
        // Every syllable right but the last, whatever the length of the table's word.
        for (size_t i = 1; i < engine::SplitUtf8(play().NowQuestData.Answer).size(); ++i)
            TapTile(true);
        TapTile(false);
        ASSERT_TRUE(play().bAnswer);
        EXPECT_FALSE(play().bWin);
        game().Seconds(1.6);
        EXPECT_EQ(play().NowQuestData.Quest, quest);
        EXPECT_EQ(admob().interType, E_INTER::retry_by_inter);
        EXPECT_EQ(net().ShowingInterstitial(), fill > 0);
        if (fill > 0) {
            EXPECT_EQ(net().loadsRequested(), loads);
            ASSERT_TRUE(game().Tap("닫기"));
        }
        // Either way a new interstitial is on its way, and a retry grants nothing.
        EXPECT_NE(admob().interstitial.get(), before);
        EXPECT_EQ(net().loadsRequested(), loads + 1);
        game().Seconds(1.5);
        EXPECT_EQ(AdHintText(), kAdHintLabel);
        EXPECT_TRUE(RedTiles().empty());
    }
}

TEST_F(AdsTest, TheBannerStaysAtTheBottomAboveEveryScene) {
    game().Start("Main");
    EXPECT_FALSE(game().HasText("광고 · "));
    game().Seconds(0.6);
    for (const char* scene : {"Main", "Stage", "Game"}) {
        SCOPED_TRACE(scene);
        game().engine().LoadScene(scene);
        game().Frames(2);
        const auto& commands = game().engine().displayList().commands;
        const engine::DrawCommand* strip = nullptr;
        size_t at = 0;
        for (size_t i = 0; i < commands.size(); ++i)
            if (commands[i].kind == engine::DrawCommand::Kind::Fill &&
                commands[i].source == nullptr &&
                commands[i].rect.y + commands[i].rect.h == engine::kCanvasHeight) {
                strip = &commands[i];
                at = i;
            }
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->rect.x, 0);
        EXPECT_EQ(strip->rect.w, engine::kCanvasWidth);
        EXPECT_GT(strip->rect.h, 0);
        EXPECT_LE(strip->rect.h, engine::kCanvasHeight / 8);
        // Drawn after everything of the scene, so nothing of the scene covers it.
        for (size_t i = at; i < commands.size(); ++i) EXPECT_EQ(commands[i].source, nullptr);
        const engine::DrawCommand* text = game().driver().FindText("광고 · ");
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(strip->rect.Contains(text->rect.CenterX(), text->rect.CenterY()));
    }
}

TEST_F(AdsTest, NoBannerIsDrawnWhileNoneHasLoaded) {
    ads::SimulatedNetwork::settings.fill = 0.0f;
    game().Start("Main");
    game().Seconds(3.0);
    EXPECT_FALSE(game().HasText("광고 · "));
    EXPECT_FALSE(net().Visible());
}

TEST_F(AdsTest, ASecondManagerBroughtByALaterSceneDestroysItselfAndTheFirstKeepsItsState) {
    game().Start("Main");
    game().Seconds(0.6);
    ADMobManager* first = ADMobManager::instance;
    auto banner = first->bannerView;
    auto inter = first->interstitial;
    first->rewardType = E_REWARD::viewhint_by_reward;
    first->interType = E_INTER::hint_by_inter;
    const int loads = net().loadsRequested();
    for (const char* scene : {"Stage", "Game", "Main"}) {
        SCOPED_TRACE(scene);
        game().engine().LoadScene(scene);
        game().Frames(2);
        int managers = 0;
        for (auto& root : game().engine().roots())
            if (!root->dead() && root->GetComponent<ADMobManager>()) ++managers;
        EXPECT_EQ(managers, 1);
        EXPECT_EQ(ADMobManager::instance, first);
        EXPECT_EQ(first->bannerView, banner);
        EXPECT_EQ(first->interstitial, inter);
        EXPECT_EQ(first->rewardType, E_REWARD::viewhint_by_reward);
        EXPECT_EQ(first->interType, E_INTER::hint_by_inter);
        // The catalogue rides on the same object and went with the copy.
        ASSERT_NE(OtherAppController::instance, nullptr);
        EXPECT_EQ(OtherAppController::instance->gameObject(), first->gameObject());
        // No second start-up: nothing new was loaded, the banner is still up.
        EXPECT_EQ(net().loadsRequested(), loads);
        EXPECT_TRUE(admob().isLoadInterstitial());
        EXPECT_TRUE(admob().isLoadReward());
        EXPECT_TRUE(game().HasText("광고 · "));
    }
}

// What the ad manager tells quiz play, recorded as calls.
class Recorder : public AdRewardReceiver {
public:
    std::vector<std::string> calls;
    void rewardOneWordByAD(bool b) override {
        calls.push_back(std::string("rewardOneWordByAD ") + (b ? "1" : "0"));
    }
    void rewardHintByAD(bool b) override {
        calls.push_back(std::string("rewardHintByAD ") + (b ? "1" : "0"));
    }
    void rewardDoubleExpByAD(bool b) override {
        calls.push_back(std::string("rewardDoubleExpByAD ") + (b ? "1" : "0"));
    }
    void stageClearByAD(bool b) override {
        calls.push_back(std::string("stageClearByAD ") + (b ? "1" : "0"));
    }
    void InitStage() override { calls.push_back("InitStage"); }
    void StartWaitAndReward(float w) override {
        calls.push_back("StartWaitAndReward " + std::to_string(w));
    }
    void StartWaitAndRewardHintByAD(float w) override {
        calls.push_back("StartWaitAndRewardHintByAD " + std::to_string(w));
    }
};

using Calls = std::vector<std::string>;

class AdPurposes : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The menu holds the ad manager and no play controller of its own.
        game().Start("Main");
        recorder_.ReceiveAdRewards();
        net().CompleteLoadsNow();
    }
    Calls Take() { return std::exchange(recorder_.calls, {}); }

    Recorder recorder_;
};

struct RewardCase {
    E_REWARD purpose;
    Calls granted;  // when the reward is earned, or at once with no video loaded
    Calls early;    // when the video is closed before its reward
};

TEST_F(AdPurposes, EveryVideoPurposeReachesItsHandler) {
    const RewardCase cases[] = {
        {E_REWARD::none, {}, {}},
        {E_REWARD::addgold_by_reward, {}, {}},
        {E_REWARD::oneword_by_reward, {"rewardOneWordByAD 1"}, {}},
        {E_REWARD::oneword_by_inter, {}, {}},
        {E_REWARD::viewhint_by_reward, {"rewardHintByAD 1"}, {}},
        {E_REWARD::double_exp_by_reward, {"rewardDoubleExpByAD 1"}, {"InitStage"}},
        {E_REWARD::stage_clear_by_reward, {"stageClearByAD 1"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.purpose));
        // Watched to the end: the reward event hands the purpose over, the close only reloads.
        ASSERT_TRUE(admob().isLoadReward());
        EXPECT_TRUE(admob().ShowReward(c.purpose));
        EXPECT_EQ(Take(), Calls{});
        EXPECT_TRUE(admob().bShowReward);
        net().WatchToEnd();
        EXPECT_EQ(Take(), c.granted);
        EXPECT_FALSE(admob().bShowReward);
        EXPECT_FALSE(admob().isLoadReward());

        // Asked again while the reload is under way: granted at once.
        EXPECT_FALSE(admob().ShowReward(c.purpose));
        EXPECT_EQ(Take(), c.granted);
        EXPECT_FALSE(net().ShowingVideo());

        // Closed early.
        net().CompleteLoadsNow();
        ASSERT_TRUE(admob().ShowReward(c.purpose));
        net().CloseEarly();
        EXPECT_EQ(Take(), c.early);
        net().CompleteLoadsNow();
    }
}

struct InterCase {
    E_INTER purpose;
    Calls dispatched;
};

TEST_F(AdPurposes, EveryInterstitialPurposeReachesItsHandler) {
    const InterCase cases[] = {
        {E_INTER::none, {}},
        {E_INTER::step_by_inter, {}},
        {E_INTER::retry_by_inter, {}},
        {E_INTER::hint_by_inter, {"StartWaitAndRewardHintByAD 1.000000"}},
        {E_INTER::oneword_by_inter, {"StartWaitAndReward 1.000000"}},
        {E_INTER::start_inter, {}},
        {E_INTER::clearstage_by_inter, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.purpose));
        // Loaded: nothing until it is dismissed; then a fresh interstitial is loaded.
        ASSERT_TRUE(admob().isLoadInterstitial());
        auto* shown = admob().interstitial.get();
        int loads = net().loadsRequested();
        EXPECT_TRUE(admob().ShowInterstitial(c.purpose));
        EXPECT_TRUE(net().ShowingInterstitial());
        EXPECT_EQ(Take(), Calls{});
        net().CloseInterstitial();
        EXPECT_EQ(Take(), c.dispatched);
        EXPECT_NE(admob().interstitial.get(), shown);
        EXPECT_EQ(net().loadsRequested(), loads + 1);

        // Not loaded yet: dispatched at once, and another interstitial is asked for.
        auto* pending = admob().interstitial.get();
        loads = net().loadsRequested();
        EXPECT_FALSE(admob().ShowInterstitial(c.purpose));
        EXPECT_FALSE(net().ShowingInterstitial());
        EXPECT_EQ(Take(), c.dispatched);
        EXPECT_NE(admob().interstitial.get(), pending);
        EXPECT_EQ(net().loadsRequested(), loads + 1);
        net().CompleteLoadsNow();
    }
}

TEST_F(AdPurposes, TheLatestRequestDecidesWhatADismissalHandsBack) {
    ASSERT_TRUE(admob().ShowInterstitial(E_INTER::hint_by_inter));
    // A second request while the first is shown finds none loaded and dispatches its own purpose.
    EXPECT_FALSE(admob().ShowInterstitial(E_INTER::oneword_by_inter));
    EXPECT_EQ(Take(), Calls{"StartWaitAndReward 1.000000"});
    net().CloseInterstitial();
    EXPECT_EQ(Take(), Calls{"StartWaitAndReward 1.000000"});
}

TEST_F(AdPurposes, WithNoPlayRunningADispatchIsSkipped) {
    recorder_.StopReceivingAdRewards();
    EXPECT_TRUE(admob().ShowReward(E_REWARD::double_exp_by_reward));
    net().CloseEarly();
    EXPECT_FALSE(admob().ShowReward(E_REWARD::double_exp_by_reward));
    EXPECT_TRUE(admob().ShowInterstitial(E_INTER::hint_by_inter));
    net().CloseInterstitial();
    EXPECT_FALSE(admob().ShowInterstitial(E_INTER::oneword_by_inter));
    game().Frames(1);
    EXPECT_EQ(Take(), Calls{}) << "a screen that gave way still received";
    for (const auto& line : game().engine().log().Lines())
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    EXPECT_TRUE(game().engine().running());
}

TEST_F(AdPurposes, AnEndingReachesTheScreenRegisteredLastAndNoneThatHasGone) {
    Recorder later;
    later.ReceiveAdRewards();
    ASSERT_TRUE(admob().ShowInterstitial(E_INTER::oneword_by_inter));
    net().CloseInterstitial();
    EXPECT_EQ(later.calls, Calls{"StartWaitAndReward 1.000000"});
    EXPECT_EQ(Take(), Calls{});
    {
        Recorder gone;
        gone.ReceiveAdRewards();
    }
    EXPECT_EQ(AdRewardReceiver::Current(), nullptr);
}

}  // namespace
