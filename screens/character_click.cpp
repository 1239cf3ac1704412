#include "screens/character_click.h"

#include "data/util_controller.h"
#include "engine/scene/registry.h"

void CharacterClick::ReplayMotion() { StartCoroutine(SetMotion()); }

engine::Routine CharacterClick::SetMotion() {
    // Back to the base motion for one frame, so setting the chosen motion restarts its clip.
    if (newAnimator) newAnimator->SetInteger("motionNo", 1);
    co_await engine::NextFrame{};
    if (newAnimator && UtilController::instance)
        newAnimator->SetInteger("motionNo", UtilController::instance->mySaveData.motion);
}

void CharacterClick::Register(engine::Registry& registry) {
    registry.Register<CharacterClick>("CharacterClick").Field("newAnimator", &CharacterClick::newAnimator);
}
