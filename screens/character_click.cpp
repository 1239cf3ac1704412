/*
 * Takes the motion number from the screen's callback if one is set, otherwise from the save, and
 * hands it to a coroutine that finishes a frame later.
 */
#include "screens/character_click.h"

#include "data/util_controller.h"
#include "engine/scene/registry.h"

void CharacterClick::ReplayMotion() {
    int motion = 0;
    if (motionShown)
        motion = motionShown();
    else
        motion = utilController->mySaveData.motion;
    // A number below 1 from either source starts nothing and leaves the current motion alone.
    if (motion < 1) return;
    StartCoroutine(SetMotion(motion));
}

engine::Routine CharacterClick::SetMotion(int motion) {
    // Back to the base motion for one frame, so setting the motion restarts its clip.
    if (newAnimator) newAnimator->SetInteger("motionNo", 1);
    co_await engine::NextFrame{};
    if (newAnimator) newAnimator->SetInteger("motionNo", motion);
}

void CharacterClick::Register(engine::Registry& registry) {
    registry.Register<CharacterClick>("CharacterClick")
        .Field("newAnimator", &CharacterClick::newAnimator)
        .Field("utilController", &CharacterClick::utilController);
}
