/*
 * Polls the Back key every frame, while the on-screen button arrives through the registered
 * handler, which plays its click sound before asking for the main menu.
 */
#include "screens/back_to_main.h"

#include "data/navigation.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "sound/sound_manager.h"

void BackToMain::Update() { navigation::FollowBack(); }

void BackToMain::ClickBack() {
    soundManager->PlayEffect(E_EFFECT::button);
    navigation::GoTo(navigation::Screen::Main);
}

void BackToMain::Register(engine::Registry& registry) {
    registry.Register<BackToMain>("BackToMain")
        .Field("soundManager", &BackToMain::soundManager)
        .Handler("ClickBack", &BackToMain::ClickBack);
}
