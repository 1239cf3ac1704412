#include "game_classes.h"

#include "data/util_controller.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/fire_base_manager.h"
#include "outreach/other_app_controller.h"
#include "screens/sound_manager.h"
#include "engine/scene/registry.h"

void RegisterGameClasses(engine::Registry& registry) {
    UtilController::Register(registry);
    SoundManager::Register(registry);
    ADMobManager::Register(registry);
    OtherAppController::Register(registry);
    FireBaseManager::Register(registry);
}
