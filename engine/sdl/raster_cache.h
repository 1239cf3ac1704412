// Rasters of drawings kept on disk between runs, so a start-up shows the same sprites at the same
// sizes without rasterising them again. A raster is found by the drawing's content and the pixel
// size asked for, so a changed drawing never finds an old raster. Anything in the folder that is
// not a whole raster of ours is passed over, never read as one.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class RasterCache {
public:
    // Rasters live in `folder`; an empty folder keeps none.
    explicit RasterCache(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

    // $XDG_CACHE_HOME/choseong-quiz/rasters, else ~/.cache/choseong-quiz/rasters; empty when
    // neither variable is set.
    static std::filesystem::path DefaultFolder();

    // The raster kept for `svg` at `w` x `h`, as a new surface the caller frees; null when none
    // is kept or the file is not a whole raster.
    SDL_Surface* Find(const std::string& svg, int w, int h) const;
    // Keeps a 32-bit `surface` rasterised from `svg` at `w` x `h` (written beside, then renamed
    // into place). Quietly keeps nothing when the folder cannot be written or is full.
    void Keep(const std::string& svg, int w, int h, const SDL_Surface* surface);

    // The folder's bound. A run that finds it full starts it again empty (only rasters of ours
    // are removed); a run that fills it keeps nothing more.
    static constexpr size_t kMaxFiles = 1024;
    static constexpr uintmax_t kMaxBytes = 64u << 20;

private:
    std::filesystem::path FileOf(const std::string& svg, int w, int h) const;

    std::filesystem::path folder_;
    long files_ = -1;  // counted at the first write
    uintmax_t bytes_ = 0;
};

}  // namespace engine
