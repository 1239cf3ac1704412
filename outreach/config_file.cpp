#include "outreach/config_file.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace {

// The JSON library's message without its "[json.exception.type_error.302] " tag.
std::string Reason(const nlohmann::json::exception& e) {
    std::string message = e.what();
    if (size_t end = message.find("] ");
        message.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
        message.erase(0, end + 2);
    return message;
}

}  // namespace

void ThrowConfigError(const std::string& pointer, const nlohmann::json::exception& e) {
    throw std::runtime_error(pointer + ": " + Reason(e));
}

bool ReadConfigFile(const std::string& name,
                    const std::function<void(const nlohmann::json&)>& apply) {
    engine::Engine& e = engine::Engine::Current();
    const std::string path = "Config/" + name;
    auto file = e.resources().Find(path, {".json"});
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
        e.Fail("configuration " + path + ".json is not valid JSON: " + Reason(ex));
        return false;
    }
    try {
        if (!document.is_object()) throw std::runtime_error("the file must hold one JSON object");
        apply(document);
    } catch (const nlohmann::json::exception& ex) {
        e.Fail("configuration " + path + ".json is broken: " + Reason(ex));
        return false;
    } catch (const std::exception& ex) {
        e.Fail("configuration " + path + ".json is broken: " + std::string(ex.what()));
        return false;
    }
    return true;
}
