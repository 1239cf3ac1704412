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
    // One loader for the run, so a scene loaded again is not parsed again. It is called once
    // the old scene is gone: the engine's roots are then the objects it keeps.
    auto loader =
        std::make_shared<engine::SceneLoader>(engine.resources(), registry, &engine.roots());
    engine.SetSceneFactory([loader](const std::string& name) { return loader->Load(name); });
}
