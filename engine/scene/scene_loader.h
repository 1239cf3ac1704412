// Builds a scene's objects from resources/Scenes/<Name>.json: widgets, behaviours, field and
// handler bindings. Every fault is a load error naming the file and the object path.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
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

    // A scene file as last parsed: a loader kept for a run reads each file again at every load
    // but parses it again only when its bytes changed. (One thread at a time.)
    struct ParsedFile {
        std::string text;
        std::shared_ptr<const nlohmann::json> doc;
    };

private:
    const Resources& resources_;
    const Registry& registry_;
    mutable std::map<std::string, ParsedFile> parsed_;
};

}  // namespace engine
