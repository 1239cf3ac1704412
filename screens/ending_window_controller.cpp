/*
 * Runs the shared Back handling once per frame; the component registers no fields or handlers of
 * its own.
 */
#include "screens/ending_window_controller.h"

#include "data/navigation.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"

void EndingWindowController::checkBackButton() { navigation::FollowBack(); }

void EndingWindowController::Register(engine::Registry& registry) {
    registry.Register<EndingWindowController>("EndingWindowController");
}
