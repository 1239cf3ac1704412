#include "app/game_setup.h"

#include "app/game_classes.h"
#include "engine/character/character_view.h"
#include "engine/scene/scene_loader.h"
#include "outreach/ad_mob_manager.h"
#include "outreach/simulated_network.h"

void RegisterGame(engine::Registry& registry) {
    // The engine's 3D character, drawn on the menu, in the motion viewer and at a level-up.
    engine::character::CharacterView::Register(registry);
    RegisterGameClasses(registry);
    ADMobManager::sdk = []() -> ads::AdSdk& { return ads::SimulatedNetwork::Current(); };
}

void InstallSceneLoader(engine::Engine& engine, const engine::Registry& registry) {
    engine.SetSceneFactory([&engine, &registry](const std::string& name) {
        // Called once the old scene is gone: the engine's roots are then the objects it keeps.
        engine::SceneLoader loader(engine.resources(), registry, &engine.roots());
        return loader.Load(name);
    });
}
