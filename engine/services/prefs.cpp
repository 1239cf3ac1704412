/*
 * Keeps integer options in a map backed by one stored JSON file: Reload fills the map, GetInt
 * reads only the map, and SetInt updates it and writes all of it back.
 */
#include "engine/services/prefs.h"

#include <nlohmann/json.hpp>

namespace engine {

Prefs::Prefs(SaveStorage& storage, std::string identifier)
    : storage_(storage), identifier_(std::move(identifier)) {
    Reload();
}

void Prefs::Reload() {
    values_.clear();
    problem_.clear();
    const StoredFile file = storage_.Load(identifier_);
    if (file.status == StoredFile::Status::Missing) return;
    if (file.status != StoredFile::Status::Read) {
        problem_ = identifier_ + " cannot be read (" + file.reason +
                   "); the options start on and the file is kept as it is";
        return;
    }
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object, so
    // the map stays empty and GetInt returns its fallbacks.
    auto j = nlohmann::json::parse(file.bytes, nullptr, false);
    if (!j.is_object()) return;
    for (auto& [k, v] : j.items())
        if (v.is_number_integer()) values_[k] = v.get<int>();
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    // An unchanged value costs no write, unless the file is gone and has to be made again.
    if (it != values_.end() && it->second == value && storage_.Exists(identifier_)) return;
    values_[key] = value;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    storage_.Write(identifier_, j.dump());
}

}  // namespace engine
