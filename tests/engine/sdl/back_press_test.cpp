// The Back key pressed in the desktop window, as the window system delivers it (a key down, then
// a key up some frames later), on every screen of the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/sdl/sdl_backend.h"
#include "tests/support/game_fixture.h"

namespace {

class SdlBackPressTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_support::MakeTempFolder("sdl-back");
        // A window that cannot open (no display) fails the test with the reason; the game is
        // never built on a missing backend.
        game_ = std::make_unique<testing_support::HeadlessGame>(
            folder_, 7, std::vector<std::filesystem::path>{},
            [this]() -> std::unique_ptr<engine::Backend> {
                std::string error;
                auto window = engine::SdlBackend::Create("", error);
                if (!window) throw std::runtime_error(error);
                window_ = window.get();
                return window;
            });
    }
    void TearDown() override {
        game_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // A new run on `scene`, paced as fast as the machine goes (frames count here, not seconds).
    void Open(const std::string& scene) {
        game_->Restart(scene);
        window_->SetTargetFrameRate(1000);
        game_->Frames(2);
    }
    void Key(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(window_->window());
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&e);
    }
    void PressBack(int frames) {
        Key(SDL_KEYDOWN);
        game_->Frames(frames);
        Key(SDL_KEYUP);
        game_->Frames(3);
    }
    const std::string& scene() { return game_->engine().sceneName(); }
    bool QuitQuestionOpen() {
        engine::GameObject* o = game_->Find("Canvas/CloseWindow");
        return o && o->activeInHierarchy();
    }

    std::filesystem::path folder_;
    std::unique_ptr<testing_support::HeadlessGame> game_;
    engine::SdlBackend* window_ = nullptr;
};

// 1 frame is a tap, 6 about 100 ms, 30 half a second.
constexpr int kPressFrames[] = {1, 6, 30};

TEST_F(SdlBackPressTest, OnePressOfAnyLengthLeavesAScreenAndOnTheMenuOpensTheQuitQuestion) {
    for (const char* s : {"Stage", "Motion", "Ending", "Enchant", "Creator", "Game", "Main"}) {
        for (int frames : kPressFrames) {
            SCOPED_TRACE(testing::Message() << s << ", held " << frames << " frames");
            Open(s);
            ASSERT_EQ(scene(), s);
            PressBack(frames);
            EXPECT_EQ(scene(), "Main");
            EXPECT_TRUE(game_->engine().running());
            EXPECT_EQ(QuitQuestionOpen(), std::string(s) == "Main");
        }
    }
}

}  // namespace
