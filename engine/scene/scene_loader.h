// Builds a scene's objects from resources/Scenes/<Name>.json: widgets, behaviours, field and
// handler bindings. Every fault is a load error naming the file and the object path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/registry.h"
#include "engine/services/resources.h"

namespace engine {

class SceneLoader {
public:
    SceneLoader(const Resources& resources, const Registry& registry)
        : resources_(resources), registry_(registry) {}

    // Throws std::runtime_error("Scenes/Game.json: GameWindow/Tiles/Tile03: ...").
    std::vector<std::unique_ptr<GameObject>> Load(const std::string& sceneName) const;

private:
    const Resources& resources_;
    const Registry& registry_;
};

}  // namespace engine
