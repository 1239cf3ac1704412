// Text files under an identifier in the persistent data folder. Writes are atomic: a crash or a
// full disk mid-write leaves the previous file whole.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace engine {

// --data-dir, else $XDG_DATA_HOME/choseong-quiz, else ~/.local/share/choseong-quiz.
std::filesystem::path DefaultDataFolder(const std::string& appName);

class SaveStorage {
public:
    explicit SaveStorage(std::filesystem::path folder) : folder_(std::move(folder)) {}
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path PathOf(const std::string& identifier) const { return folder_ / identifier; }

    bool Exists(const std::string& identifier) const;
    std::optional<std::string> Read(const std::string& identifier) const;
    // Temporary file in the same folder, write, flush, fsync, then swap it with the old file (or
    // rename it over). On failure returns false with a reason in `error`; the previous file is
    // untouched.
    bool Write(const std::string& identifier, const std::string& content, std::string* error = nullptr);
    // Renames the file aside (never deletes it); returns the new path, or empty on failure.
    std::filesystem::path MoveAside(const std::string& identifier, const std::string& suffix);
    // Deletes every file and folder in the data folder.
    void DeleteAll();

    // Benchmarks measure a save without the disk flush.
    void SetSync(bool sync) { sync_ = sync; }
    // Called after each write that replaced the file (a long run checks every save it makes).
    void SetWriteObserver(std::function<void(const std::string& identifier)> observer) {
        onWritten_ = std::move(observer);
    }

private:
    std::filesystem::path folder_;
    bool sync_ = true;
    std::function<void(const std::string&)> onWritten_;
    std::set<std::string> tidied_;  // identifiers whose stale temporary files were removed
};

}  // namespace engine
