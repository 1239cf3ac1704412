/*
 * Two ways out of a plain screen end in the same load of "Main": the Back key, polled silently,
 * and ClickBack, after the button sound.
 */
#include "screens/back_to_main.h"

#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "sound/sound_manager.h"

void BackToMain::Update() {
    if (UtilController::CheckBackButton()) engine::Engine::Current().LoadScene("Main");
}

void BackToMain::ClickBack() {
    PlaySoundEffect(E_EFFECT::button);
    engine::Engine::Current().LoadScene("Main");
}

void BackToMain::Register(engine::Registry& registry) {
    registry.Register<BackToMain>("BackToMain").Handler("ClickBack", &BackToMain::ClickBack);
}
