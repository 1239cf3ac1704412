// What the desktop window paints, read back from its renderer: the screens are played headless
// and each display list is painted by the desktop backend in a real window (under Xvfb). Every
// picture question of the shipped table shows its picture at three window sizes, and no sprite of
// any screen fails to rasterise.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sdl/sdl_backend.h"
#include "screens/main_window_controller.h"
#include "tests/support/play_fixture.h"

namespace {

struct WindowSize {
    int w, h;
    const char* name;
};
// The default window, a narrow one and a large one.
constexpr WindowSize kSizes[] = {{450, 800, "default"}, {300, 800, "narrow"}, {900, 1600, "large"}};

class RenderedScreensTest : public play_testing::PlayTest {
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

    // Paints `list` in the window and reads the frame back from the renderer.
    std::vector<uint32_t> Paint(const engine::DisplayList& list) {
        window_->Present(list);
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(window_->ReadFrame(pixels, w, h));
        return pixels;
    }

    // How many pixels of `object`'s rectangle its own drawing changes, out of how many.
    std::pair<int, int> PixelsDrawnBy(const engine::GameObject* object) {
        const engine::DisplayList& shown = game().engine().displayList();
        engine::DisplayList without = shown;
        std::erase_if(without.commands,
                      [&](const engine::DrawCommand& c) { return c.source == object; });
        const std::vector<uint32_t> a = Paint(shown), b = Paint(without);
        const auto layout = window_->CurrentLayout();
        const engine::Rect r = object->CanvasRect();
        const int x0 = static_cast<int>(layout.x + r.x * layout.scale) + 1;
        const int y0 = static_cast<int>(layout.y + r.y * layout.scale) + 1;
        const int x1 = static_cast<int>(layout.x + (r.x + r.w) * layout.scale) - 1;
        const int y1 = static_cast<int>(layout.y + (r.y + r.h) * layout.scale) - 1;
        int changed = 0, all = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, layout.pixelH); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, layout.pixelW); ++x, ++all) {
                const size_t i = static_cast<size_t>(y) * layout.pixelW + x;
                if ((a[i] & 0xffffff) != (b[i] & 0xffffff)) ++changed;
            }
        return {changed, all};
    }

    // Paints what the game shows now, twice (the first paint of a new screen rasterises on
    // several threads, the second finds it cached), and names it for a failure message.
    void Look(const std::string& screen) {
        Paint(game().engine().displayList());
        Paint(game().engine().displayList());
        for (size_t i = seenFailures_; i < window_->spriteFailures().size(); ++i)
            failedOn_.push_back(screen + ": " + window_->spriteFailures()[i]);
        seenFailures_ = window_->spriteFailures().size();
    }

    std::unique_ptr<engine::SdlBackend> window_;
    std::vector<std::string> failedOn_;
    size_t seenFailures_ = 0;
};

TEST_F(RenderedScreensTest, EveryPictureQuestionShowsItsPictureAtEveryWindowSize) {
    game().Start("Main");
    std::vector<size_t> rows;
    for (size_t r = 0; r < util().quizData.size() && r < Globals::MAX_STAGE * Globals::MAX_STEP;
         ++r)
        if (!CellText(util().quizData[r], "image").empty() &&
            play_testing::KindOf(util().quizData[r]) != 0)
            rows.push_back(r);
    ASSERT_FALSE(rows.empty());
    for (const WindowSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        ASSERT_TRUE(Resize(size));
        std::vector<std::string> blank;
        for (size_t r : rows) {
            EnterStage(static_cast<int>(r) / Globals::MAX_STEP + 1,
                       static_cast<int>(r) % Globals::MAX_STEP);
            const engine::GameObject* picture =
                play()->NowQuestData.Type == 1 ? play()->imageQuest1 : play()->imageQuest2;
            ASSERT_TRUE(picture->activeInHierarchy()) << "row " << r;
            // The first paint rasterises the new screen on several threads, as a scene change does.
            const auto [changed, all] = PixelsDrawnBy(picture);
            // Every picture covers its rectangle with a background of its own and a subject.
            if (changed * 2 < all) blank.push_back(play()->NowQuestData.Image);
        }
        EXPECT_TRUE(blank.empty()) << blank.size() << " of " << rows.size()
                                   << " pictures missing or mostly missing, the first "
                                   << (blank.empty() ? "" : blank.front());
    }
    EXPECT_TRUE(window_->spriteFailures().empty()) << window_->spriteFailures().front();
}

TEST_F(RenderedScreensTest, NoSpriteOfAnyScreenFailsToRasterise) {
    for (const WindowSize& size : kSizes) {
        SCOPED_TRACE(size.name);
        ASSERT_TRUE(Resize(size));
        for (const char* scene :
             {"Start", "Main", "Stage", "Motion", "Ending", "Enchant", "Creator"}) {
            game().Start(scene);
            game().Frames(3);
            Look(scene);
        }
        // The menu's windows.
        game().Start("Main");
        game().Frames(2);
        MainWindowController::instance->ClickOpenOptionWindow();
        game().Frames(1);
        Look("Main, options");
        MainWindowController::instance->ClickOptionWindowClose();
        game().driver().HoldBack(1);
        game().Frames(1);
        Look("Main, close window");
        // A locked motion.
        game().Start("Motion");
        game().Frames(2);
        game().TapPath("Canvas/MotionWindow/ButtonNext");
        game().Frames(3);
        Look("Motion, locked");

        // Each kind of question, with a picture where the kind has one, its verdicts and the
        // interstitial after a wrong answer.
        for (int kind = 0; kind < 3; ++kind) {
            const std::string name = "Game, question kind " + std::to_string(kind);
            game().Start("Main");
            const play_testing::StageStep at = FindQuestion([kind](const CsvRow& row) {
                return play_testing::KindOf(row) == kind &&
                       (kind == 0 || !CellText(row, "image").empty());
            });
            EnterStage(at.stage, at.step);
            network().CompleteLoadsNow();
            game().Frames(2);
            Look(name);
            Answer(false);
            game().Frames(2);
            Look(name + ", wrong");
            game().Seconds(1.6);
            Look(name + ", interstitial");
            network().CloseInterstitial();
            game().Frames(2);
            Answer(true);
            game().Frames(2);
            Look(name + ", right");
        }
        // The rewarded video, the popup window, the result and level-up windows.
        game().Start("Main");
        EnterStage(1, 0, [](SaveData& s) { s.exp = 95; });
        network().CompleteLoadsNow();
        game().Seconds(3.1);
        play()->ButtonClickHintOnset();
        game().Frames(2);
        Look("Game, rewarded video");
        network().WatchToEnd();
        game().Seconds(1.2);
        Look("Game, one-syllable hint");
        PopupWindowController::instance->SetPopupWindow(E_POPUPWIN::oneword_by_gold);
        game().Frames(1);
        Look("Game, popup window");
        PopupWindowController::instance->ClickNo();
        AnswerRightAndWait();
        Look("Game, level-up window");
        play()->ClickCloseLevelUpWindow();
        NoAdsFill();
        WinStage();
        game().Frames(30);
        Look("Game, result window");
        ads::SimulatedNetwork::settings.fill = 1;
    }
    EXPECT_TRUE(failedOn_.empty())
        << failedOn_.size() << " failed rasters, the first " << failedOn_.front();
}

}  // namespace
