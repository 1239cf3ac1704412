/*
 * Shows one of four panels in a shared window and leads the player from a finished stage into the
 * next. GameWindowController::NextStep opens it with a win, and SetResultWindow then advances
 * nowStage and saves at once, so the buttons work on the stage that follows. Yes on a win may
 * reopen the window with the chance or review offer before InitStage builds that stage.
 * stageResult remembers the open panel, and both click methods branch on it.
 */
#include "play/result_window_controller.h"

#include <cstdio>

#include "data/navigation.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "engine/ui/semantics.h"
#include "engine/ui/widgets.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/fire_base_manager.h"
#include "outreach/other_app_controller.h"
#include "play/game_window_controller.h"
#include "sound/sound_manager.h"

void ResultWindowController::SetResultWindow(E_RESULT InResult) {
    stageResult = InResult;
    resultWin->SetActive(false);
    resultLose->SetActive(false);
    resultChance->SetActive(false);
    resultReview->SetActive(false);
    engine::GameObject* panel = InResult == E_RESULT::review ? resultReview
                                : InResult == E_RESULT::lose ? resultLose
                                : InResult == E_RESULT::win  ? resultWin
                                                             : resultChance;
    // The picture and ShowStagePay need the cleared stage's number and doubling, so both come
    // before NextStage, which moves nowStage on and clears bDoubleExp.
    if (InResult == E_RESULT::win) {
        resultWin->SetActive(true);
        // The pictures repeat every 50 stages, counted from 0: stages 1 and 51 both give "000",
        // and stage 50 gives "049".
        const int p = (UtilController::instance->mySaveData.nowStage - 1) % 50;
        char name[16];
        std::snprintf(name, sizeof name, "%03d", p);
        const std::string path = std::string("Images/Character/charimg_") + name;
        auto* image = UtilController::getChildObject(resultWin, "ImageStageClear0")
                          ->GetComponent<engine::Image>();
        image->sprite = engine::Engine::Current().resources().FindSprite(path) ? path : "";
        ShowStagePay();
        NextStage();
    }
    panel->SetActive(true);
    resultWindow->SetActive(true);
    // A screen reader hears the window as it opens.
    engine::Engine::Current().platform().Announce(engine::ReadAloud(*resultWindow));
    // After a win this stores the advanced stage, so quitting with the window still open keeps the
    // clear.
    UtilController::instance->savePrefs();
}

// What the cleared stage paid in this visit: every right answer paid the stage's amount.
void ResultWindowController::ShowStagePay() {
    const GameWindowController* play = GameWindowController::instance;
    auto* line = UtilController::getChildObject(resultWin, "Reward")->GetComponent<engine::Text>();
    // The cast drops the fraction: an addExp of 2.5 with 3 right answers makes 7.5 and shows as 7.
    // Without a play controller the sum is 0 and the line stays empty.
    const int paid =
        play ? static_cast<int>(play->addExp * static_cast<float>(play->answerCount)) : 0;
    line->text = paid <= 0          ? ""
                 : play->bDoubleExp ? "경험치 +" + std::to_string(paid) + " (두 배)"
                                    : "경험치 +" + std::to_string(paid);
}

void ResultWindowController::NextStage() {
    SaveData& save = UtilController::instance->mySaveData;
    // The doubling ends with the cleared stage; it has to be off before InitStage asks
    // getExpPerStep for the next amount.
    gameWindowController->bDoubleExp = false;
    save.nowStage += 1;
    // lastStage only grows here: replaying stage 4 with lastStage 9 gives nowStage 5 and leaves
    // the 9, while clearing stage 9 raises both to 10.
    if (save.nowStage > save.lastStage) save.lastStage = save.nowStage;
}

void ResultWindowController::ClickYes() {
    PlaySoundEffect(E_EFFECT::button);
    SaveData& save = UtilController::instance->mySaveData;
    GameWindowController* play = gameWindowController;
    switch (stageResult) {
        case E_RESULT::win: {
            // nowStage has already moved on, so this is the stage about to start, not the cleared
            // one.
            const Stage& next = save.currentStage();
            // Clearing stage 5 makes nowStage 6, a multiple of 3, and brings the chance offer
            // unless stage 6 was cleared before. This test comes first, so a review stage
            // divisible by 3 would get the chance panel and not the review one.
            if (!next.clear && save.nowStage % 3 == 0) {
                resultWindow->SetActive(false);
                SetResultWindow(E_RESULT::chance);
            } else if (!next.clear && save.nowStage == Globals::REVIEW_STAGE) {
                resultWindow->SetActive(false);
                SetResultWindow(E_RESULT::review);
            } else {
                if (ADMobManager::instance)
                    ADMobManager::instance->ShowInterstitial(E_INTER::clearstage_by_inter);
                resultWindow->SetActive(false);
                play->InitStage();
            }
            break;
        }
        case E_RESULT::chance:
            resultWindow->SetActive(false);
            if (ADMobManager::instance)
                ADMobManager::instance->ShowReward(E_REWARD::double_exp_by_reward);
            if (FireBaseManager::Instance) FireBaseManager::Instance->ViewDoubleExp();
            break;
        case E_RESULT::review:
            resultWindow->SetActive(false);
            if (OtherAppController::instance) OtherAppController::instance->ReviewStore();
            play->InitStage();
            break;
        case E_RESULT::lose: {
            // The value before the increment decides: at 0 or 1 there is no ad, at 2 the ad is
            // asked for and the count restarts, so in a run of retries every third one brings it.
            const int before = play->loseCount;
            play->loseCount += 1;
            if (before >= 2) {
                if (ADMobManager::instance)
                    ADMobManager::instance->ShowInterstitial(E_INTER::retry_by_inter);
                play->loseCount = 0;
            }
            resultWindow->SetActive(false);
            play->RetryStep();
            break;
        }
    }
}

void ResultWindowController::ClickNo() {
    PlaySoundEffect(E_EFFECT::button);
    switch (stageResult) {
        case E_RESULT::win:
        case E_RESULT::lose:
            UtilController::instance->savePrefs();
            resultWindow->SetActive(false);
            navigation::GoTo(navigation::Screen::Main);
            break;
        case E_RESULT::chance:
            resultWindow->SetActive(false);
            // Declining starts the next stage at the normal rate, since NextStage has left
            // bDoubleExp off.
            gameWindowController->InitStage();
            break;
        case E_RESULT::review:
            resultWindow->SetActive(false);
            gameWindowController->InitStage();
            UtilController::instance->savePrefs();
            break;
    }
}

// NextStage and both click methods use the linked play controller without a null test, so the link
// has to be filled before the window opens.
void ResultWindowController::Register(engine::Registry& registry) {
    registry.Register<ResultWindowController>("ResultWindowController")
        .Link("gameWindowController", &ResultWindowController::gameWindowController)
        .Field("resultWindow", &ResultWindowController::resultWindow)
        .Field("resultWin", &ResultWindowController::resultWin)
        .Field("resultLose", &ResultWindowController::resultLose)
        .Field("resultChance", &ResultWindowController::resultChance)
        .Field("resultReview", &ResultWindowController::resultReview)
        .Handler("ClickYes", &ResultWindowController::ClickYes)
        .Handler("ClickNo", &ResultWindowController::ClickNo);
}
