// The outreach configuration files under Config/ (ad identifiers, the app catalogue).
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// Reads Config/<name>.json and hands it to `apply`. A missing file, invalid JSON or a member
// `apply` cannot find ends the run with one line naming the file; returns false then.
bool ReadConfigFile(const std::string& name,
                    const std::function<void(const nlohmann::json&)>& apply);

// The member at `pointer` ("/ios/appId") as a T; a missing member or one of another type throws
// an error whose message starts with the pointer.
[[noreturn]] void ThrowConfigError(const std::string& pointer, const nlohmann::json::exception& e);
template <class T>
T ConfigValue(const nlohmann::json& document, const std::string& pointer) {
    try {
        return document.at(nlohmann::json::json_pointer(pointer)).get<T>();
    } catch (const nlohmann::json::exception& e) {
        ThrowConfigError(pointer, e);
    }
}
