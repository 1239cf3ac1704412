// Wiring shared by the program and the tests: the game's classes in the registry, and scenes
// built from the scene files.
#pragma once

#include "engine/core/engine.h"
#include "engine/scene/registry.h"

// Registers every controller of the game and gives the ad manager the simulated network as its
// SDK (idempotent).
void RegisterGame(engine::Registry& registry);
// Makes `engine` build scenes from its resources with `registry`.
void InstallSceneLoader(engine::Engine& engine, const engine::Registry& registry);
