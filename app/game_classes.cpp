/*
 * Enters the game's controller classes in the engine's registry, which the scene loader is later
 * given to build scenes from their files.
 */
#include "app/game_classes.h"

#include "daily/daily_controller.h"
#include "data/util_controller.h"
#include "engine/scene/registry.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/fire_base_manager.h"
#include "outreach/other_app_controller.h"
#include "play/game_window_controller.h"
#include "play/play_keys.h"
#include "play/popup_window_controller.h"
#include "play/result_window_controller.h"
#include "screens/back_to_main.h"
#include "screens/character_click.h"
#include "screens/confetti.h"
#include "screens/debug_window_controller.h"
#include "screens/enchant_info.h"
#include "screens/ending_click.h"
#include "screens/ending_window_controller.h"
#include "screens/main_window_controller.h"
#include "screens/motion_window_controller.h"
#include "screens/other_games_window_controller.h"
#include "screens/stage_window_controller.h"
#include "screens/starter_controller.h"
#include "screens/welcome_cards.h"
#include "sound/sound_manager.h"

// RegisterGame calls this after adding the engine's CharacterView, and it has to run before the
// first scene is loaded. A soak comes through here again on each launch with the same global
// registry, so every Register below has to bear being repeated. A new controller needs its include
// above and a line here.
void RegisterGameClasses(engine::Registry& registry) {
    UtilController::Register(registry);
    SoundManager::Register(registry);
    ADMobManager::Register(registry);
    OtherAppController::Register(registry);
    FireBaseManager::Register(registry);
    StarterController::Register(registry);
    MainWindowController::Register(registry);
    OtherGamesWindowController::Register(registry);
    StageWindowController::Register(registry);
    MotionWindowController::Register(registry);
    CharacterClick::Register(registry);
    EndingWindowController::Register(registry);
    EndingClick::Register(registry);
    Confetti::Register(registry);
    WelcomeCards::Register(registry);
    DebugWindowController::Register(registry);
    BackToMain::Register(registry);
    EnchantInfo::Register(registry);
    GameWindowController::Register(registry);
    PlayKeys::Register(registry);
    ResultWindowController::Register(registry);
    PopupWindowController::Register(registry);
    DailyController::Register(registry);
}
