// The outreach configuration files under Config/ (ad identifiers, the app catalogue).
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

// Reads Config/<name>.json and hands it to `apply`. A missing file, invalid JSON or a member
// `apply` cannot find ends the run with one line naming the file; returns false then.
bool ReadConfigFile(const std::string& name, const std::function<void(const nlohmann::json&)>& apply);
