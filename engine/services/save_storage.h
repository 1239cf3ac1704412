// Text files under an identifier in the persistent data folder. A write replaces the previous file
// whole or not at all, a file that exists but cannot be read is never written over, and reading
// is bounded: no device, pipe or giant file can hang or exhaust a start.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// --data-dir, else $XDG_DATA_HOME/choseong-quiz, else ~/.local/share/choseong-quiz.
std::filesystem::path DefaultDataFolder(const std::string& appName);

// What reading a file under an identifier found.
struct StoredFile {
    enum class Status {
        Read,      // `bytes` holds the whole file
        Missing,   // no such file: a new player
        Unopened,  // it exists but could not be opened or read (`reason` says why)
        Refused,   // not a regular file, or larger than kMaxFileBytes (`reason` says which)
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string reason;
};

class SaveStorage {
public:
    // Far above any real save (a full one is about 37 KB), far below what could exhaust memory.
    static constexpr size_t kMaxFileBytes = 16u << 20;

    // A folder that exists is pinned at once: should it vanish or be replaced while the game runs,
    // no save goes into whatever takes its name. A missing one is made by the first Write.
    explicit SaveStorage(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path PathOf(const std::string& identifier) const {
        return folder_ / identifier;
    }

    bool Exists(const std::string& identifier) const;
    // Reads without blocking (a pipe or a device under the name is refused, not waited on). A file
    // found Unopened or Refused is held: no Write replaces it in this run, unless MoveAside takes
    // it out of the way first.
    StoredFile Load(const std::string& identifier);
    // The bytes when Load finds the file readable.
    std::optional<std::string> Read(const std::string& identifier);
    // A new temporary file (unique name, created exclusively) in the target's folder: write, fsync,
    // rename over the target, fsync the folder. A symlink under the name stays a link; the file it
    // points to is replaced in its own folder. Only a regular file is ever replaced: a link that
    // leads nowhere or to anything else is refused, as is a data folder that is no longer the one
    // the storage was made for. On failure returns false with a reason in `error`; the previous
    // file is untouched.
    bool Write(const std::string& identifier, const std::string& content,
               std::string* error = nullptr);
    // Renames the file aside (never deletes it); returns the new path, or empty on failure, in
    // which case the file stays held.
    std::filesystem::path MoveAside(const std::string& identifier, const std::string& suffix);
    // Keeps Write away from a file for the rest of the run.
    void Hold(const std::string& identifier) { held_.insert(identifier); }
    bool Held(const std::string& identifier) const { return held_.count(identifier) != 0; }
    // Deletes the named records (a link, not what it points to) and their leftover temporary
    // files, skipping held ones. Nothing else in the folder is touched: not a file set aside, not
    // a file or folder the game did not make.
    void DeleteRecords(const std::vector<std::string>& identifiers);

    // Benchmarks measure a save without the disk flush.
    void SetSync(bool sync) { sync_ = sync; }
    // Called after each write that replaced the file (a long run checks every save it makes).
    void SetWriteObserver(std::function<void(const std::string& identifier)> observer) {
        onWritten_ = std::move(observer);
    }

private:
    // Whether `folder_` is still the folder first seen under its name; pins it when it is missing.
    bool SameFolder(std::string* error);

    std::filesystem::path folder_;
    bool pinned_ = false;
    unsigned long long folderDevice_ = 0, folderInode_ = 0;
    bool sync_ = true;
    std::function<void(const std::string&)> onWritten_;
    std::set<std::string> tidied_;  // identifiers whose stale temporary files were removed
    std::set<std::string> held_;    // identifiers found unreadable: never written over
    unsigned long writes_ = 0;      // makes each temporary file name of this process unique
};

}  // namespace engine
