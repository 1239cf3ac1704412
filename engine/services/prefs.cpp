/*
 * Keeps integer options in a map and mirrors it to one JSON object in the storage. Construction
 * loads the map through ReadRecord, lookups are answered from memory, and a changed value rewrites
 * the whole file at once. If the load left the file held, the storage refuses those writes and
 * changes last for this run alone.
 */
#include "engine/services/prefs.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/services/record_file.h"

namespace engine {

Prefs::Prefs(SaveStorage& storage, std::string identifier)
    : storage_(storage), identifier_(std::move(identifier)) {
    Reload();
}

void Prefs::Reload() {
    values_.clear();
    problem_.clear();
    // An object of whole numbers, nothing else: any other text is not this file, and goes aside
    // (or is held) rather than being written over.
    const RecordRead read =
        ReadRecord(storage_, identifier_, identifier_,
                   [&](const std::string& bytes) -> std::optional<std::string> {
                       const auto j = nlohmann::json::parse(bytes, nullptr, false);
                       if (j.is_discarded()) return "not JSON";
                       if (!j.is_object()) return "not a JSON object";
                       // Entries that are not integers within int range are skipped without a
                       // message, and the next SetInt that writes drops them from the file.
                       for (auto& [k, v] : j.items())
                           if (v.is_number_integer() && v >= INT_MIN && v <= INT_MAX)
                               values_[k] = v.get<int>();
                       return std::nullopt;
                   });
    if (!read.line.empty()) problem_ = read.line + ", the options start on";
}

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    // An unchanged value costs no write, unless the file is gone: then the whole map is written
    // again.
    if (it != values_.end() && it->second == value && storage_.Exists(identifier_)) return;
    values_[key] = value;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) j[k] = v;
    storage_.Write(identifier_, j.dump());
}

}  // namespace engine
