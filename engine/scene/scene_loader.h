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

using ObjectList = std::vector<std::unique_ptr<GameObject>>;

class SceneLoader {
public:
    // `kept`: the objects an earlier scene marked to survive loads (the engine's roots while it
    // builds the next scene). A path whose first name is one of them names the kept object, so
    // a scene's links reach the run-long copy and not the scene's own, which gives way to it.
    SceneLoader(const Resources& resources, const Registry& registry,
                const ObjectList* kept = nullptr)
        : resources_(resources), registry_(registry), kept_(kept) {}

    // Throws std::runtime_error("Scenes/Game.json: GameWindow/Tiles/Tile03: ...").
    ObjectList Load(const std::string& sceneName) const;

    // A scene file as last parsed: a loader kept for a run reads each file again at every load
    // but parses it again only when its bytes changed. (One thread at a time.)
    struct ParsedFile {
        std::string text;
        std::shared_ptr<const nlohmann::json> doc;
    };

private:
    const Resources& resources_;
    const Registry& registry_;
    const ObjectList* kept_;
    mutable std::map<std::string, ParsedFile> parsed_;
};

}  // namespace engine
