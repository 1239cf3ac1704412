// An advisory lock on the data folder for the whole run, so two copies of the game never write
// over each other's progress.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    static constexpr const char* kFileName = ".lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result {
        Taken,
        Busy,         // another process holds it
        Unavailable,  // no lock file could be made or locked (`error` says why): the game must
                      // not run, as it could not keep a second copy out
    };
    // Makes the folder when missing, then takes the lock without waiting.
    Result Take(const std::filesystem::path& folder, std::string* error = nullptr);
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace engine
