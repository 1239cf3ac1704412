// Sprites for the desktop window: SVG rasterised at the pixel size it is drawn (crisp at any window
// size), PNG loaded once; each kept while drawn and dropped a few seconds after its last use, and
// never more than kMaxTextures of them beyond those drawn in the current frame.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/sdl/raster_cache.h"

namespace engine {

class Resources;

class SpriteCache {
public:
    // `log` receives one line for each sprite and size that could not be rasterised.
    using LogLine = std::function<void(const std::string&)>;
    // Drawings rasterised once are kept in `rasters` for later runs (none when it has no folder).
    explicit SpriteCache(SDL_Renderer* renderer, LogLine log = {},
                         RasterCache rasters = RasterCache())
        : renderer_(renderer), log_(std::move(log)), rasters_(std::move(rasters)) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture of the sprite `path` ("Images/Stage/level_btn") for a `w` x `h` pixel rectangle,
    // resolved through `resources`; null when the sprite does not exist or cannot be drawn at that
    // size (a failure is logged once and kept apart from the textures, never cached as one).
    SDL_Texture* Get(const Resources& resources, const std::string& path, int w, int h,
                     uint64_t now);
    struct Request {
        std::string path;
        int w, h;
    };
    // Rasterises the drawings among `requests` that are not cached yet on several threads at
    // once, so a new screen full of sprites is ready in a fraction of the time; Get then finds
    // them cached.
    void Prepare(const Resources& resources, const std::vector<Request>& requests, uint64_t now);
    // Drops what was last used more than maxAgeMs before `now`, except what was used at `shownAt`
    // (the frame still on screen, which later frames showed again without painting it).
    void Evict(uint64_t now, uint64_t maxAgeMs, uint64_t shownAt = UINT64_MAX);
    size_t size() const { return textures_.size(); }
    // Enough for every sprite of the busiest screen at two window sizes.
    static constexpr size_t kMaxTextures = 256;
    // The latest sprites and sizes that could not be drawn, as "path WxH", oldest first: a window
    // resized again and again over a broken picture would otherwise add one with every size. Each
    // failure is logged whether or not it is still kept here; one that dropped out is tried anew.
    static constexpr size_t kMaxFailures = kMaxTextures;
    const std::deque<std::string>& failures() const { return failures_; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, int>;
    // Some rows of a drawing, rasterised on their own (rows 0: the whole drawing).
    struct Band {
        std::string svg;
        int row0 = 0, rows = 0;
        size_t job = 0;
        SDL_Surface* surface = nullptr;
    };
    static std::vector<Band> PlanBands(const std::string& svg, int w, int h, unsigned threads);
    static SDL_Surface* JoinBands(const std::vector<Band*>& bands, int w);
    // The file a sprite path names, and the cache key of that file at a pixel size.
    const std::filesystem::path* Resolve(const Resources& resources, const std::string& path);
    static Key KeyOf(const std::filesystem::path& file, int& w, int& h);
    SDL_Surface* Load(const std::filesystem::path& file, int w, int h);
    // Makes the texture of `surface` (freed) and keeps it under `key`; null and one log line
    // naming the sprite `path` and the size when there is no surface or no texture.
    SDL_Texture* Store(const Key& key, const std::string& path, SDL_Surface* surface, int w, int h,
                       uint64_t now);
    // Drops the least recently used textures not drawn at `now` while more than kMaxTextures.
    void Trim(uint64_t now);

    SDL_Renderer* renderer_;
    LogLine log_;
    RasterCache rasters_;
    const Resources* resolvedWith_ = nullptr;
    std::map<std::string, std::optional<std::filesystem::path>> resolved_;
    std::map<Key, Entry> textures_;
    std::set<Key> failed_;
    std::deque<Key> failedInOrder_;  // failed_ by age, to drop the oldest past kMaxFailures
    std::deque<std::string> failures_;
};

}  // namespace engine
