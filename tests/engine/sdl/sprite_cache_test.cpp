// Sprites for the desktop window on a software renderer of their own: a bounded cache across
// sizes, drawings rasterised in bands on several threads as they are whole, rasters kept on disk,
// drawings of any proportions within a bounded raster, and failures logged once and never cached.
#include "engine/sdl/sprite_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/raster_cache.h"
#include "engine/services/resources.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

// A software renderer on a surface of its own: the sprite cache without a window.
struct OffscreenRenderer {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    ~OffscreenRenderer() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
};

// The pixels of one sprite texture, as the software renderer copies it onto a surface.
std::vector<uint32_t> PixelsOf(engine::SpriteCache& cache, SDL_Renderer* renderer,
                               const engine::Resources& res, const std::string& path, int w,
                               int h) {
    SDL_Texture* texture = cache.Get(res, path, w, h, 0);
    if (!texture) return {};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_Rect all{0, 0, w, h};
    SDL_RenderCopy(renderer, texture, nullptr, &all);
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
    return out;
}

// Every window size draws a drawing anew; the cache keeps a bounded number however many.
TEST(SpriteCache, StopsAtItsBoundAcrossManySizes) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    engine::Resources res;
    res.AddRoot(testing_support::SourceResources());
    {
        engine::SpriteCache cache(renderer);
        uint64_t now = 0;
        for (int size = 1; size <= static_cast<int>(engine::SpriteCache::kMaxTextures) + 50; ++size)
            ASSERT_NE(cache.Get(res, "Images/UI/icon_close", size, size, ++now), nullptr) << size;
        EXPECT_EQ(cache.size(), engine::SpriteCache::kMaxTextures);
        // The newest stays; the oldest went.
        const size_t before = cache.size();
        cache.Get(res, "Images/UI/icon_close",
                  static_cast<int>(engine::SpriteCache::kMaxTextures) + 50,
                  static_cast<int>(engine::SpriteCache::kMaxTextures) + 50, ++now);
        EXPECT_EQ(cache.size(), before);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(SpriteCache, AScreenRasterisedInBandsAtOnceMatchesItRasterisedWhole) {
    // A screen-sized background has gradients and shapes across the band edges.
    const int w = 450, h = 800;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    engine::Resources res;
    res.AddRoot(testing_support::SourceResources());
    for (const char* path : {"Images/UI/bg_main", "Images/UI/bg_game"}) {
        engine::SpriteCache whole(renderer), banded(renderer);
        banded.Prepare(res, {{path, w, h}, {"Images/UI/icon_close", 40, 40}}, 0);
        const std::vector<uint32_t> a = PixelsOf(whole, renderer, res, path, w, h);
        const std::vector<uint32_t> b = PixelsOf(banded, renderer, res, path, w, h);
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty()) << path;
        int worst = 0, worstRow = -1;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                       static_cast<int>((b[i] >> shift) & 0xFF));
                if (d > worst) {
                    worst = d;
                    worstRow = static_cast<int>(i) / w;
                }
            }
        EXPECT_LE(worst, 2) << path << ": the bands differ most in row " << worstRow;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// A drawing once rasterised comes from the disk in a later run, whether it is drawn on its own or
// with a screen of others at once.
TEST(SpriteCache, ADrawingKeptOnDiskIsNotRasterisedAgain) {
    const fs::path folder = testing_support::MakeTempFolder("rasters");
    OffscreenRenderer off;
    engine::Resources res;
    res.AddRoot(testing_support::SourceResources());
    const std::string path = "Images/UI/icon_close";
    const std::optional<std::string> svg = engine::Resources::ReadFile(*res.FindSprite(path));
    ASSERT_TRUE(svg);
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, 0xffe02020);
    engine::RasterCache(folder).Keep(*svg, 40, 40, red);
    SDL_FreeSurface(red);
    for (const bool prepared : {false, true}) {
        engine::SpriteCache cache(off.renderer, {}, engine::RasterCache(folder));
        if (prepared) cache.Prepare(res, {{path, 40, 40}, {"Images/UI/bg_main", 45, 80}}, 0);
        const std::vector<uint32_t> pixels = PixelsOf(cache, off.renderer, res, path, 40, 40);
        ASSERT_EQ(pixels.size(), 1600u);
        EXPECT_EQ(pixels[0], 0xffe02020u) << (prepared ? "prepared" : "drawn alone");
        EXPECT_EQ(pixels[1599], 0xffe02020u) << (prepared ? "prepared" : "drawn alone");
    }
    fs::remove_all(folder);
}

TEST(SpriteCache, APictureRasterisedInBandsIsDrawnAtEveryRectangleSize) {
    // A quiz picture in the picture rectangle's proportions (380 x 285) at every width a window
    // can give it; SDL_image rounds some band widths up by a pixel.
    OffscreenRenderer off;
    ASSERT_NE(off.renderer, nullptr);
    engine::Resources res;
    res.AddRoot(testing_support::SourceResources());
    const std::string picture = "Images/QuizData/b1_flag_france";
    std::vector<std::string> missing;
    for (int w = 100; w <= 640; ++w) {
        const int h = (w * 285 + 190) / 380;
        std::vector<std::string> lines;
        engine::SpriteCache cache(off.renderer, [&](const std::string& l) { lines.push_back(l); });
        cache.Prepare(res, {{picture, w, h}, {"Images/UI/icon_close", 40, 40}}, 0);
        const std::vector<uint32_t> px = PixelsOf(cache, off.renderer, res, picture, w, h);
        // The flag's blue stripe fills about a sixth of the picture.
        const auto blue = std::count_if(px.begin(), px.end(),
                                        [](uint32_t p) { return (p & 0xffffff) == 0x0055a4; });
        if (blue < static_cast<long>(px.size()) / 10 || !lines.empty())
            missing.push_back(std::to_string(w) + "x" + std::to_string(h));
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " sizes without the picture, the first "
                                 << (missing.empty() ? "" : missing.front());
}

TEST(SpriteCache, AFailedRasterIsLoggedOnceByNameAndSizeAndNeverCached) {
    OffscreenRenderer off;
    ASSERT_NE(off.renderer, nullptr);
    engine::Resources res;
    res.AddRoot(fs::path(CHOSEONG_TEST_DATA) / "fixtures");
    res.AddRoot(testing_support::SourceResources());
    std::vector<std::string> lines;
    engine::SpriteCache cache(off.renderer, [&](const std::string& l) { lines.push_back(l); });
    // Once through the threads that rasterise a new screen, once drawn on its own.
    cache.Prepare(res, {{"Images/broken", 300, 200}, {"Images/UI/icon_close", 40, 40}}, 0);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(cache.Get(res, "Images/broken", 300, 200, frame), nullptr);
        EXPECT_EQ(cache.Get(res, "Images/broken", 120, 80, frame), nullptr);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Images/broken 300x200"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Images/broken 120x80"), std::string::npos) << lines[1];
    EXPECT_EQ(cache.failures().size(), 2u);
    EXPECT_NE(cache.Get(res, "Images/UI/icon_close", 40, 40, 3), nullptr);
    EXPECT_EQ(cache.size(), 1u) << "a failed raster is kept among the textures";
}

// A window resized again and again over a broken picture fails at every size: each is logged, and
// the cache keeps only the latest of them.
TEST(SpriteCache, KeepsABoundedNumberOfFailuresAndLogsEach) {
    OffscreenRenderer off;
    ASSERT_NE(off.renderer, nullptr);
    engine::Resources res;
    res.AddRoot(fs::path(CHOSEONG_TEST_DATA) / "fixtures");
    std::vector<std::string> lines;
    engine::SpriteCache cache(off.renderer, [&](const std::string& l) { lines.push_back(l); });
    const int sizes = static_cast<int>(engine::SpriteCache::kMaxFailures) + 50;
    for (int w = 1; w <= sizes; ++w)
        EXPECT_EQ(cache.Get(res, "Images/broken", w, 10, static_cast<uint64_t>(w)), nullptr);
    EXPECT_EQ(lines.size(), static_cast<size_t>(sizes));
    ASSERT_EQ(cache.failures().size(), engine::SpriteCache::kMaxFailures);
    EXPECT_EQ(cache.failures().front(), "Images/broken 51x10");
    EXPECT_EQ(cache.failures().back(), "Images/broken " + std::to_string(sizes) + "x10");
    // A size still kept is not tried again; one that dropped out is, and is logged again.
    cache.Get(res, "Images/broken", sizes, 10, 0);
    EXPECT_EQ(lines.size(), static_cast<size_t>(sizes));
    cache.Get(res, "Images/broken", 1, 10, 0);
    EXPECT_EQ(lines.size(), static_cast<size_t>(sizes) + 1);
    EXPECT_EQ(cache.failures().size(), engine::SpriteCache::kMaxFailures);
}

TEST(SpriteRaster, ExtremeProportionsStayWithinABoundedRaster) {
    const fs::path root =
        fs::temp_directory_path() / ("sprite-raster-" + std::to_string(::getpid()));
    fs::create_directories(root / "Images");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 600, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    engine::Resources res;
    res.AddRoot(root);
    const struct {
        const char* name;
        int boxW, boxH;  // the drawing's view box
        int w, h;        // the rectangle it is drawn into
    } cases[] = {
        {"tall", 1, 3000, 500, 500},
        {"wide", 3000, 1, 500, 500},
        {"tall into a wide rectangle", 1, 3000, 600, 20},
        {"square", 10, 10, 500, 300},
    };
    {
        engine::SpriteCache cache(renderer);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string name = std::string("Images/") + std::to_string(c.boxW) + "x" +
                                     std::to_string(c.boxH) + "-" + std::to_string(c.w);
            std::ofstream(root / (name + ".svg"))
                << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << c.boxW << " "
                << c.boxH << "\"><rect width=\"" << c.boxW << "\" height=\"" << c.boxH
                << "\" fill=\"#c03020\"/></svg>";
            SDL_Texture* texture = cache.Get(res, name, c.w, c.h, 1);
            ASSERT_NE(texture, nullptr);
            int tw = 0, th = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            const int limit = 4 * std::max({c.w, c.h, 256});
            EXPECT_LE(tw, limit);
            EXPECT_LE(th, limit);
            // Stretched to its rectangle, it still paints it: the middle pixel is the drawing's red
            // (its edges blended where a fitted raster is a pixel or two across).
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            SDL_Rect all{0, 0, c.w, c.h};
            SDL_RenderCopy(renderer, texture, nullptr, &all);
            uint32_t pixel = 0;
            SDL_Rect middle{c.w / 2, c.h / 2, 1, 1};
            SDL_RenderReadPixels(renderer, &middle, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
            const uint32_t red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF;
            EXPECT_GT(red, 0x60u) << std::hex << pixel;
            EXPECT_GT(red, 2 * green) << std::hex << pixel;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    fs::remove_all(root);
}

}  // namespace
