// Hints for watching an advertisement: the advert hint text and the red syllable tile.
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/fire_base_manager.h"
#include "play/game_window_controller.h"
#include "play/hint_panel.h"
#include "play/word_board.h"
#include "sound/sound_manager.h"

namespace {

void ButtonSound() { PlaySoundEffect(E_EFFECT::button); }

// A screen reader hears a hint as it is shown.
void SayHint(const std::string& hint) {
    engine::Engine::Current().platform().Announce("힌트: " + hint);
}

}  // namespace

// Handles the hint buttons of all three question kinds; the other two handlers forward here.
void GameWindowController::ButtonClickHint0() {
    ButtonSound();
    // A hint kept in the panel opens it again.
    for (engine::GameObject* button : {buttonAdHint0, buttonAdHint1, buttonAdHint2})
        if (button->activeInHierarchy() && hint_panel::OpensPanel(button)) {
            hint_panel::Open(hintPanel, NowQuestData.AdHint);
            return;
        }
    // The hint has already been given for an interstitial, so no further one is shown.
    if (hintAble[0]) return;
    if (ADMobManager::instance) ADMobManager::instance->ShowInterstitial(E_INTER::hint_by_inter);
    if (FireBaseManager::Instance) FireBaseManager::Instance->ViewHint();
}
void GameWindowController::ButtonClickHint1() { ButtonClickHint0(); }
void GameWindowController::ButtonClickHint2() { ButtonClickHint0(); }

void GameWindowController::ClickCloseHintPanel() {
    ButtonSound();
    hint_panel::Close(hintPanel);
}

void GameWindowController::ButtonClickHintOnset() {
    ButtonSound();
    if (ADMobManager::instance) ADMobManager::instance->ShowReward(E_REWARD::oneword_by_reward);
    if (FireBaseManager::Instance) FireBaseManager::Instance->ViewOneWord();
}

// Fills the buttons of all three question kinds, so it need not know which is on screen, and
// announces the hint once at the end. The hint is read after the wait, from the question current
// by then.
engine::Routine GameWindowController::WaitAndRewardHintByAD(float waitTime) {
    co_await engine::WaitForSeconds{waitTime};
    rewardHintByAD0();
    rewardHintByAD1();
    rewardHintByAD2();
    SayHint(NowQuestData.AdHint);
}

engine::Routine GameWindowController::WaitAndReward(float waitTime) {
    co_await engine::WaitForSeconds{waitTime};
    rewardOneWordByAD();
}

engine::Routine GameWindowController::WaitAndInterstitialHintByAD(float waitTime) {
    co_await engine::WaitForSeconds{waitTime};
    InterstitialHintByAD();
}

void GameWindowController::rewardHintByAD0() {
    hintAble[1] = true;
    hint_panel::Reveal(buttonAdHint0, hintPanel, NowQuestData.AdHint);
}
void GameWindowController::rewardHintByAD1() {
    hintAble[1] = true;
    hint_panel::Reveal(buttonAdHint1, hintPanel, NowQuestData.AdHint);
}
void GameWindowController::rewardHintByAD2() {
    hintAble[1] = true;
    hint_panel::Reveal(buttonAdHint2, hintPanel, NowQuestData.AdHint);
}

// The overload with a result only starts the wait; a second later WaitAndReward calls the one
// without arguments, which gives the hint. An unsuccessful advert changes nothing.
void GameWindowController::rewardOneWordByAD(bool bSuccess) {
    if (bSuccess) StartCoroutine(WaitAndReward(1.0f));
}

void GameWindowController::rewardOneWordByAD() {
    // The syllable of the slot focused when the wait ends.
    const int tile = board().TileOfFocusedSyllable();
    // A negative index means there is no tile to point out, so nothing is coloured or announced.
    if (tile < 0) return;
    HintOneWordQuest0(tile);
    SayHint(WordBoard::LabelOf(buttonQuests0.at(static_cast<size_t>(tile))));
}

void GameWindowController::rewardHintByAD(bool bSuccess) {
    if (bSuccess) StartCoroutine(WaitAndRewardHintByAD(1.0f));
}

void GameWindowController::rewardDoubleExpByAD(bool bSuccess) {
    if (!bSuccess) return;
    // Set before InitStage, so the flag is already up while the stage is set up again.
    bDoubleExp = true;
    InitStage();
}

void GameWindowController::stageClearByAD(bool) {}

// Follows the same two steps as the syllable hint: success starts a one-second wait, then the
// overload without arguments reveals the text.
void GameWindowController::InterstitialHintByAD(bool bSuccess) {
    if (bSuccess) StartCoroutine(WaitAndInterstitialHintByAD(1.0f));
}

void GameWindowController::InterstitialHintByAD() {
    // From here on ButtonClickHint0 shows no more interstitials; a press can still open the panel
    // again.
    hintAble[0] = true;
    // Buttons that are not on screen get their label too, but Reveal opens the panel only for an
    // active one.
    for (engine::GameObject* button : {buttonAdHint0, buttonAdHint1, buttonAdHint2})
        hint_panel::Reveal(button, hintPanel, NowQuestData.AdHint);
    SayHint(NowQuestData.AdHint);
}
