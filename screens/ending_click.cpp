/*
 * Answers a tap by writing a line to the engine's log and then asking navigation for the main
 * menu.
 */
#include "screens/ending_click.h"

#include "data/navigation.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"

void EndingClick::OnTap() {
    auto& engine = engine::Engine::Current();
    engine.log().Write("Click Ending");
    navigation::GoTo(navigation::Screen::Main);
}

void EndingClick::Register(engine::Registry& registry) {
    registry.Register<EndingClick>("EndingClick");
}
