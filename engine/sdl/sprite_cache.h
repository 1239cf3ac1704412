// Sprites for the desktop window: SVG rasterised at the pixel size it is drawn (crisp at any window
// size), PNG loaded once; each kept while drawn and dropped a few seconds after its last use.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace engine {

class Resources;

class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture of the sprite `path` ("Images/Stage/level_btn") for a `w` x `h` pixel rectangle,
    // resolved through `resources`; null when the sprite does not exist or cannot be read.
    SDL_Texture* Get(const Resources& resources, const std::string& path, int w, int h,
                     uint64_t now);
    void Evict(uint64_t now, uint64_t maxAgeMs);
    size_t size() const { return textures_.size(); }

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* Load(const std::filesystem::path& file, int w, int h);

    SDL_Renderer* renderer_;
    const Resources* resolvedWith_ = nullptr;
    std::map<std::string, std::optional<std::filesystem::path>> resolved_;
    std::map<std::tuple<std::string, int, int>, Entry> textures_;
};

}  // namespace engine
