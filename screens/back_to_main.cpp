#include "screens/back_to_main.h"

#include "data/navigation.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "sound/sound_manager.h"

void BackToMain::Update() { navigation::FollowBack(); }

void BackToMain::ClickBack() {
    PlaySoundEffect(E_EFFECT::button);
    navigation::GoTo(navigation::Screen::Main);
}

void BackToMain::Register(engine::Registry& registry) {
    registry.Register<BackToMain>("BackToMain").Handler("ClickBack", &BackToMain::ClickBack);
}
