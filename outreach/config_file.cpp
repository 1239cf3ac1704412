#include "outreach/config_file.h"

#include "engine/core/engine.h"

bool ReadConfigFile(const std::string& name, const std::function<void(const nlohmann::json&)>& apply) {
    engine::Engine& e = engine::Engine::Current();
    const std::string path = "Config/" + name;
    auto file = e.resources().Find(path, {".json"});
    auto text = file ? engine::Resources::ReadFile(*file) : std::nullopt;
    if (!text) {
        e.Fail("configuration " + path + ".json is missing: looked for " + e.resources().Expected(path, ".json").string());
        return false;
    }
    try {
        apply(nlohmann::json::parse(*text));
    } catch (const std::exception& ex) {
        e.Fail("configuration " + path + ".json is broken: " + std::string(ex.what()));
        return false;
    }
    return true;
}
