// Quiz play painted by the desktop window (under Xvfb) and read back from its renderer: the
// screens are played headless and each display list is painted in a real window.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/sdl_backend.h"
#include "tests/support/play_fixture.h"

namespace sdl_testing {

struct WindowSize {
    int w, h;
    const char* name;
};
// The default window, a narrow one and a large one.
inline constexpr WindowSize kSizes[] = {
    {450, 800, "default"}, {300, 800, "narrow"}, {900, 1600, "large"}};

class PaintedPlayTest : public play_testing::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        std::string error;
        window_ = engine::SdlBackend::Create("", error);
        ASSERT_TRUE(window_) << error;
    }
    void TearDown() override {
        window_.reset();
        PlayTest::TearDown();
    }

    bool Resize(const WindowSize& size) {
        SDL_SetWindowSize(window_->window(), size.w, size.h);
        for (int i = 0; i < 200; ++i) {
            SDL_PumpEvents();
            int w = 0, h = 0;
            SDL_GetWindowSizeInPixels(window_->window(), &w, &h);
            if (w == size.w && h == size.h) return true;
            SDL_Delay(10);
        }
        return false;
    }

    // Paints `list` in the window and reads the frame back from the renderer, row by row.
    std::vector<uint32_t> Paint(const engine::DisplayList& list) {
        // The headless game's sprites, from its own resources: no engine runs on the window.
        window_->Attach({&game().engine().resources(), &game().engine().log()});
        window_->Present(list);
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(window_->ReadFrame(pixels, w, h));
        return pixels;
    }

    std::unique_ptr<engine::SdlBackend> window_;
};

}  // namespace sdl_testing
