// Resources addressed by path without extension ("Data/stringinfo", "Images/UI/panel"), looked up
// in a list of folders: the shipped resources first, then the files generated at build time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    void AddRoot(const std::filesystem::path& root) { roots_.push_back(root); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }

    // The first existing file for `path` + one of `extensions`, or nothing.
    std::optional<std::filesystem::path> Find(const std::string& path,
                                              const std::vector<std::string>& extensions) const;
    // Where `path` + the first extension would be looked for first (for error messages).
    std::filesystem::path Expected(const std::string& path, const std::string& extension) const;
    std::optional<std::filesystem::path> FindSprite(const std::string& path) const {
        return Find(path, {".svg", ".png"});
    }
    std::optional<std::filesystem::path> FindAudio(const std::string& path) const {
        return Find(path, {".mp3", ".wav", ".ogg"});
    }
    // Reads a whole file; nothing when it does not exist or cannot be read.
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);

private:
    std::vector<std::filesystem::path> roots_;
};

}  // namespace engine
