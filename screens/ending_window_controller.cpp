/*
 * Polls the Back key on every update through checkBackButton and loads "Main" when CheckBackButton
 * returns true.
 */
#include "screens/ending_window_controller.h"

#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"

void EndingWindowController::checkBackButton() {
    if (UtilController::CheckBackButton()) engine::Engine::Current().LoadScene("Main");
}

void EndingWindowController::Register(engine::Registry& registry) {
    registry.Register<EndingWindowController>("EndingWindowController");
}
