#include "screens/starter_controller.h"

#include "data/navigation.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "screens/welcome_cards.h"

void StarterController::Update() {
    auto& engine = engine::Engine::Current();
    if (navigation::FollowBack()) return;
    // Nothing in the game's flow leaves the start-up scene, so the title card does it once. It
    // lasts its half second of the clock: a slow phone's long first frames count in full.
    if (titleStart_ < 0) titleStart_ = engine.clockTime();
    if (!mainRequested_ && engine.clockTime() - titleStart_ >= kTitleSeconds) {
        mainRequested_ = true;
        WelcomeCards::launching = true;
        navigation::GoTo(navigation::Screen::Main);
    }
}

void StarterController::Register(engine::Registry& registry) {
    registry.Register<StarterController>("StarterController");
}
