// Integer key-value preferences, persisted as a small JSON file beside the save files.
#pragma once

#include <map>
#include <string>

#include "engine/services/save_storage.h"

namespace engine {

class Prefs {
public:
    explicit Prefs(SaveStorage& storage, std::string identifier = "prefs.json");
    int GetInt(const std::string& key, int fallback) const;
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Stores and writes the file at once.
    void SetInt(const std::string& key, int value);
    // Reads the file again (a restart in tests).
    void Reload();
    // Why the file could not be read at the last Reload (it is then never written over); empty
    // when it was read or is missing.
    const std::string& problem() const { return problem_; }

private:
    SaveStorage& storage_;
    std::string identifier_;
    std::map<std::string, int> values_;
    std::string problem_;
};

}  // namespace engine
