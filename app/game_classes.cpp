#include "game_classes.h"

#include "data/util_controller.h"
#include "engine/scene/registry.h"

void RegisterGameClasses(engine::Registry& registry) {
    UtilController::Register(registry);
}
