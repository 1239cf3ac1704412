/*
 * Keeps one selected motion number, nSelectMotion, and brings the character, light, label and
 * choice button into line with it. Start takes the number from the save, the paging handlers
 * change it, and each page starts the SetMotion coroutine, which resets the animator, applies the
 * number and then writes the label. Update counts down to the next replay while the selection is
 * unlocked. Paging alone leaves the save untouched; ClickChoiceWindow is what stores the
 * selection.
 */
#include "screens/motion_window_controller.h"

#include <algorithm>

#include "data/globals.h"
#include "data/navigation.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "engine/ui/widgets.h"
#include "screens/character_click.h"
#include "sound/sound_manager.h"

MotionWindowController::MotionWindowController() : motionTime(Globals::MOTION_TIME) {}

void MotionWindowController::Start() {
    TextMotion0 = UtilController::getChildObject(motionWindow, "TextMotion0");
    TextMotion1 = UtilController::getChildObject(motionWindow, "TextMotion1");
    buttonChoice = UtilController::getChildObject(motionWindow, "ButtonChoice");
    if (buttonChoice) buttonChoice->SetActive(false);
    SetLight(true);
    newAnimator = myChar ? myChar->GetComponent<engine::Animator>() : nullptr;
    // The idle replay and a tap perform the motion on screen, so the pose matches its label; a
    // locked one is never performed.
    if (auto* click = myChar ? myChar->GetComponent<CharacterClick>() : nullptr)
        click->motionShown = [this] {
            // At level 3 a selected motion 5 gives 0, while motion 2 gives 2. The members are read
            // at call time, so paging needs no new assignment.
            return utilController->mySaveData.level >= nSelectMotion ? nSelectMotion : 0;
        };
    auto& save = utilController->mySaveData;
    nSelectMotion = save.motion;
    if (nSelectMotion > 1) StartCoroutine(SetMotion(nSelectMotion));
    // Covers motion 1, which starts no coroutine, and labels a higher one without waiting for the
    // coroutine's frames.
    SetMotionText(nSelectMotion);
    // Seeing the motions is what the menu's level-up marker asks for.
    save.levelUpNotice = false;
}

// Switches just the Light component when there is one; otherwise the whole object goes on or off.
void MotionWindowController::SetLight(bool on) {
    if (!DirectLight) return;
    if (auto* light = DirectLight->GetComponent<engine::Light>())
        light->enabled = on;
    else
        DirectLight->SetActive(on);
}

void MotionWindowController::SetMotionText(int InMotion) {
    UtilController* util = utilController;
    // Motions count from 1 and rows from 0, so motion 3 reads row 2. The clamp keeps motion 0 from
    // becoming a huge index, and a number beyond the table throws.
    const CsvRow& row = util->motionInfoList.at(static_cast<size_t>(std::max(InMotion - 1, 0)));
    const std::string name = CellText(row, "cont 1");
    std::string label = "[" + std::to_string(InMotion) + "]";
    if (util->mySaveData.level < InMotion)
        label += util->GetString(E_STRING::RequireLevelUp);
    else
        label += util->GetString(E_STRING::NickName) + " " + name;
    if (auto* text = TextMotion0 ? TextMotion0->GetComponent<engine::Text>() : nullptr)
        text->text = label;
    // A locked motion says which level opens it (each level opens the motion of its number).
    if (auto* text = TextMotion1 ? TextMotion1->GetComponent<engine::Text>() : nullptr)
        text->text = util->mySaveData.level < InMotion
                         ? "레벨 " + std::to_string(InMotion) + "에 열려요"
                         : "";
    // A new label restarts the countdown, so Update waits a full period before replaying.
    motionTime = Globals::MOTION_TIME;
}

// The animator is put to 1 for a frame before the selected number is set; a locked motion stays at
// 1, with the light off and the choice button hidden.
engine::Routine MotionWindowController::SetMotion(int InMotion) {
    const bool unlocked = utilController->mySaveData.level >= InMotion;
    if (buttonChoice) buttonChoice->SetActive(unlocked);
    SetLight(unlocked);
    if (newAnimator) newAnimator->SetInteger("motionNo", 1);
    co_await engine::NextFrame{};
    if (unlocked) {
        // The value at this moment: a quick page may already have moved on.
        if (newAnimator) newAnimator->SetInteger("motionNo", nSelectMotion);
        co_await engine::NextFrame{};
    }
    SetMotionText(nSelectMotion);
}

void MotionWindowController::ClickPrevMotion() {
    soundManager->PlayEffect(E_EFFECT::button);
    // Paging wraps around: back from 1 leads to MAX_LEVEL. Locked motions are paged through too.
    nSelectMotion = nSelectMotion > 1 ? nSelectMotion - 1 : Globals::MAX_LEVEL;
    StartCoroutine(SetMotion(nSelectMotion));
}

void MotionWindowController::ClickNextMotion() {
    soundManager->PlayEffect(E_EFFECT::button);
    nSelectMotion = nSelectMotion < Globals::MAX_LEVEL ? nSelectMotion + 1 : 1;
    StartCoroutine(SetMotion(nSelectMotion));
}

void MotionWindowController::ClickChoiceWindow() {
    soundManager->PlayEffect(E_EFFECT::stageselect);
    // No level check is made here: SetMotion shows the choice button for unlocked motions only.
    utilController->mySaveData.motion = nSelectMotion;
    utilController->savePrefs();
    navigation::GoTo(navigation::Screen::Main);
}

void MotionWindowController::ClickCloseWindow() {
    soundManager->PlayEffect(E_EFFECT::button);
    navigation::GoTo(navigation::Screen::Main);
}

void MotionWindowController::checkBackButton() { navigation::FollowBack(); }

void MotionWindowController::Update() {
    checkBackButton();
    // The countdown stands still while a locked motion is selected.
    if (nSelectMotion > utilController->mySaveData.level) return;
    motionTime -= engine::Engine::Current().deltaTime();
    if (motionTime < 0) {
        motionTime = Globals::MOTION_TIME;
        if (auto* click = myChar ? myChar->GetComponent<CharacterClick>() : nullptr)
            click->ReplayMotion();
    }
}

void MotionWindowController::Register(engine::Registry& registry) {
    using M = MotionWindowController;
    registry.Register<M>("MotionWindowController")
        .Field("motionWindow", &M::motionWindow)
        .Field("myChar", &M::myChar)
        .Field("DirectLight", &M::DirectLight)
        .Field("utilController", &M::utilController)
        .Field("soundManager", &M::soundManager)
        .Handler("ClickPrevMotion", &M::ClickPrevMotion)
        .Handler("ClickNextMotion", &M::ClickNextMotion)
        .Handler("ClickChoiceWindow", &M::ClickChoiceWindow)
        .Handler("ClickCloseWindow", &M::ClickCloseWindow);
}
