// Drawings of any proportions rasterise within a bounded size: a drawing far from its rectangle's
// shape is fitted inside a raster a few times the rectangle, never blown up to its cover scale.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/sdl/sprite_cache.h"
#include "engine/services/resources.h"
#include "tests/support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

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
