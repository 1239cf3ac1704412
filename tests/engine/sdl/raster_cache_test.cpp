// Drawings rasterised once, kept on disk for later runs and found again only when whole.
#include "engine/sdl/raster_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// A raster kept on disk is found again by the drawing's content and size only; what lies under
// its name that is not a whole raster of ours (cut short, of another kind, a link) is passed over.
TEST(RasterCache, FindsWhatItKeptAndPassesOverWhatIsNotARaster) {
    const fs::path folder = testing_support::MakeTempFolder("rasters");
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(red, nullptr);
    SDL_FillRect(red, nullptr, 0xffe02020);
    engine::RasterCache cache(folder);
    cache.Keep("<svg/>", 3, 2, red);
    SDL_Surface* found = cache.Find("<svg/>", 3, 2);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->w, 3);
    EXPECT_EQ(found->h, 2);
    EXPECT_EQ(static_cast<uint32_t*>(found->pixels)[5], 0xffe02020u);
    SDL_FreeSurface(found);
    EXPECT_EQ(cache.Find("<svg />", 3, 2), nullptr);
    EXPECT_EQ(cache.Find("<svg/>", 3, 3), nullptr);
    EXPECT_EQ(engine::RasterCache().Find("<svg/>", 3, 2), nullptr);

    fs::path kept;
    for (const auto& entry : fs::directory_iterator(folder)) kept = entry.path();
    ASSERT_FALSE(kept.empty());
    const fs::path whole = folder / "whole";
    fs::copy_file(kept, whole);
    const std::vector<std::pair<const char*, std::function<void()>>> spoilt = {
        {"cut short", [&] { fs::resize_file(kept, fs::file_size(kept) - 1); }},
        {"another kind of file", [&] { std::ofstream(kept, std::ios::binary) << "CQRAST99"; }},
        {"a link to a raster",
         [&] {
             fs::remove(kept);
             fs::create_symlink(whole, kept);
         }},
    };
    for (const auto& [what, spoil] : spoilt) {
        fs::remove(kept);
        fs::copy_file(whole, kept);
        spoil();
        EXPECT_EQ(cache.Find("<svg/>", 3, 2), nullptr) << what;
    }
    SDL_FreeSurface(red);
    fs::remove_all(folder);
}

}  // namespace
