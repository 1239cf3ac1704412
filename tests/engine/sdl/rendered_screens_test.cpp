// What the desktop window paints, read back from its renderer: the screens are played headless
// and each display list is painted by the desktop backend in a real window (under Xvfb). Every
// picture question of the shipped table shows its picture at three window sizes, with the writing
// in it, and no sprite of any screen fails to rasterise.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "engine/present/presentation.h"
#include "screens/main_window_controller.h"
#include "tests/engine/sdl/painted_play_test.h"

namespace fs = std::filesystem;

namespace {

// A picture held as 0xRRGGBB pixels.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
};

// `source` drawn by rsvg-convert at the size of `r`, stretched to it as the window stretches a
// sprite: with its writing set in the game's font, or with the writing taken out.
Pixels Reference(const fs::path& source, const fs::path& folder, const engine::PixelRect& r,
                 bool writing) {
    std::ifstream in(source);
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    svg = writing ? std::regex_replace(svg, std::regex("font-family=\"[^\"]*\""),
                                       "font-family=\"NanumGothic\"")
                  : std::regex_replace(svg, std::regex("<text\\b[^>]*>[^<]*</text>"), "");
    const fs::path file = folder / (writing ? "with.svg" : "without.svg");
    const fs::path png = fs::path(file).replace_extension(".png");
    std::ofstream(file) << svg;
    const std::string command = "rsvg-convert -w " + std::to_string(r.w) + " -h " +
                                std::to_string(r.h) + " -o '" + png.string() + "' '" +
                                file.string() + "'";
    Pixels p;
    if (std::system(command.c_str()) != 0) return p;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    p.w = s->w;
    p.h = s->h;
    for (int y = 0; y < p.h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      y * s->pitch);
        for (int x = 0; x < p.w; ++x) p.rgb.push_back(row[x] & 0xffffff);
    }
    SDL_FreeSurface(s);
    return p;
}

using sdl_testing::kSizes;
using sdl_testing::WindowSize;

class RenderedScreensTest : public sdl_testing::PaintedPlayTest {
protected:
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

// The writing in a question picture (a clock's numbers, a coin's value, a triangle's sides) is part
// of the question. Each picture that has writing is drawn in the window and compared, pixel by
// pixel over its rectangle, with two reference drawings of its source made by another SVG renderer
// (rsvg-convert, which draws text as a browser does, here in the game's font): one with the
// writing and one without. The window must show the one with it.
TEST_F(RenderedScreensTest, EveryPictureWithWritingShowsItsWriting) {
    const fs::path sources =
        fs::path(CHOSEONG_TEST_DATA) / ".." / "tools" / "generators" / "pictures_with_text";
    const fs::path folder = testing_support::MakeTempFolder("writing");
    game().Start("Main");
    std::vector<std::pair<size_t, std::string>> pictures;  // table row, picture name
    for (size_t r = 0; r < util().quizData.size() && r < Globals::MAX_STAGE * Globals::MAX_STEP;
         ++r) {
        const std::string image = CellText(util().quizData[r], "image");
        const std::string name = fs::path(image).filename().string();
        if (image.empty() || !fs::exists(sources / (name + ".svg"))) continue;
        if (std::none_of(pictures.begin(), pictures.end(),
                         [&](const auto& p) { return p.second == name; }))
            pictures.push_back({r, name});
    }
    size_t withText = 0;
    for (const auto& entry : fs::directory_iterator(sources))
        withText += entry.path().extension() == ".svg";
    ASSERT_EQ(pictures.size(), withText) << "a picture with writing that no question shows";

    for (const WindowSize& size : {kSizes[0], kSizes[1]}) {
        SCOPED_TRACE(size.name);
        ASSERT_TRUE(Resize(size));
        for (const auto& [row, name] : pictures) {
            SCOPED_TRACE(name);
            EnterStage(static_cast<int>(row) / Globals::MAX_STEP + 1,
                       static_cast<int>(row) % Globals::MAX_STEP);
            const engine::GameObject* picture =
                play()->NowQuestData.Type == 1 ? play()->imageQuest1 : play()->imageQuest2;
            Paint(game().engine().displayList());
            const std::vector<uint32_t> shown = Paint(game().engine().displayList());
            const auto layout = window_->CurrentLayout();
            const engine::PixelRect r =
                engine::CanvasPixels(layout, 0, 0).Rect(picture->CanvasRect());
            const Pixels with = Reference(sources / (name + ".svg"), folder, r, true);
            const Pixels without = Reference(sources / (name + ".svg"), folder, r, false);
            ASSERT_FALSE(with.rgb.empty());
            ASSERT_FALSE(without.rgb.empty());
            ASSERT_EQ(with.rgb.size(), static_cast<size_t>(r.w) * r.h);
            auto channel = [](uint32_t rgb, int shift) {
                return static_cast<int>((rgb >> shift) & 0xff);
            };
            auto difference = [&](uint32_t a, uint32_t b) {
                int d = 0;
                for (int shift : {0, 8, 16})
                    d = std::max(d, std::abs(channel(a, shift) - channel(b, shift)));
                return d;
            };
            // Compared where the writing is: the pixels where the two references differ, so that
            // the renderers' own edges elsewhere count for nothing.
            std::vector<std::pair<size_t, size_t>> writingPixels;  // window index, reference index
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) {
                    const size_t ref = static_cast<size_t>(y) * r.w + x;
                    if (difference(with.rgb[ref], without.rgb[ref]) >= 96)
                        writingPixels.push_back(
                            {static_cast<size_t>(r.y + y) * layout.pixelW + r.x + x, ref});
                }
            ASSERT_GE(writingPixels.size(), 20u) << "the writing hardly shows in the reference";
            auto distance = [&](const Pixels& ref) {
                double sum = 0;
                for (const auto& [at, i] : writingPixels) sum += difference(shown[at], ref.rgb[i]);
                return sum / static_cast<double>(writingPixels.size());
            };
            const double toWith = distance(with), toWithout = distance(without);
            std::cout << size.name << " " << name << ": " << toWith << " from the drawing with "
                      << "its writing, " << toWithout << " from the one without\n";
            EXPECT_LT(toWith * 2, toWithout) << "the window does not show the picture's writing";
        }
    }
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
