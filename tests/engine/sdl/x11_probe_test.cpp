// What the X server offers the window: Xvfb has no hardware OpenGL.
#include "engine/sdl/x11_probe.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(X11Probe, XvfbOffersNoHardwareOpenGl) {
    // The tests run on Xvfb, which has no DRI: the backend goes straight to SDL's own renderer.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        EXPECT_TRUE(engine::X11WithoutHardwareGl(window));
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
