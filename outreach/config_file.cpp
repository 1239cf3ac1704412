/*
 * Finds a JSON file under Config/, parses it and lets the caller's function pick out what it
 * needs. Whatever goes wrong on the way is reported through Engine::Fail with the file's path, and
 * the caller sees only false.
 */
#include "outreach/config_file.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/services/json_error.h"

// It never returns, which is why ConfigValue needs no value after its catch block.
void ThrowConfigError(const std::string& pointer, const nlohmann::json::exception& e) {
    throw std::runtime_error(pointer + ": " + engine::JsonErrorText(e));
}

bool ReadConfigFile(const std::string& name,
                    const std::function<void(const nlohmann::json&)>& apply) {
    engine::Engine& e = engine::Engine::Current();
    const std::string path = "Config/" + name;
    auto file = e.resources().Find(path, {".json"});
    // A file that was found but cannot be read ends up on the same path as one that is missing.
    auto text = file ? engine::Resources::ReadFile(*file) : std::nullopt;
    if (!text) {
        e.Fail("configuration " + path + ".json is missing: looked for " +
               e.resources().Expected(path, ".json").string());
        return false;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& ex) {
        e.Fail("configuration " + path + ".json is not valid JSON: " + engine::JsonErrorText(ex));
        return false;
    }
    try {
        // Valid JSON such as an array or a bare number is refused here, before apply looks for
        // members.
        if (!document.is_object()) throw std::runtime_error("the file must hold one JSON object");
        apply(document);
    } catch (const nlohmann::json::exception& ex) {
        // The JSON exception also derives from std::exception, so it must be caught first to get
        // its own text. Errors from ConfigValue arrive below as runtime_error. What apply had
        // already stored is not undone.
        e.Fail("configuration " + path + ".json is broken: " + engine::JsonErrorText(ex));
        return false;
    } catch (const std::exception& ex) {
        e.Fail("configuration " + path + ".json is broken: " + std::string(ex.what()));
        return false;
    }
    return true;
}
