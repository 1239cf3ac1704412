#include "engine/sdl/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>

#include "engine/services/resources.h"

namespace engine {

namespace {

constexpr int kMaxRaster = 4096;

bool IsSvg(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

SDL_Surface* RasteriseSvg(const std::string& data, int w, int h) {
    auto load = [&data](int width, int height) {
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        return rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    };
    // SDL_image keeps the drawing's aspect ratio; a sprite is stretched to its rectangle, so
    // rasterise at the larger of the two scales and let the renderer shrink the other axis.
    SDL_Surface* s = load(w, 0);
    if (s && s->h < h) {
        SDL_FreeSurface(s);
        s = load(0, h);
    }
    return s;
}

}  // namespace

SpriteCache::~SpriteCache() {
    for (auto& [key, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* SpriteCache::Get(const Resources& resources, const std::string& path, int w, int h,
                              uint64_t now) {
    if (&resources != resolvedWith_) {
        resolved_.clear();
        resolvedWith_ = &resources;
    }
    auto found = resolved_.find(path);
    if (found == resolved_.end()) found = resolved_.emplace(path, resources.FindSprite(path)).first;
    if (!found->second) return nullptr;
    const std::filesystem::path& file = *found->second;

    w = std::clamp(w, 1, kMaxRaster);
    h = std::clamp(h, 1, kMaxRaster);
    // A bitmap has one size; only drawings are rasterised per size.
    const bool svg = IsSvg(file);
    auto key = std::make_tuple(file.string(), svg ? w : 0, svg ? h : 0);
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.emplace(key, Entry{Load(file, w, h), now}).first;
    it->second.lastUsed = now;
    return it->second.texture;
}

SDL_Texture* SpriteCache::Load(const std::filesystem::path& file, int w, int h) {
    SDL_Surface* surface = nullptr;
    if (IsSvg(file)) {
        auto data = Resources::ReadFile(file);
        if (data) surface = RasteriseSvg(*data, w, h);
    } else {
        surface = IMG_Load(file.string().c_str());
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void SpriteCache::Evict(uint64_t now, uint64_t maxAgeMs) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (now - it->second.lastUsed > maxAgeMs) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
