// Every label the player reads, on every screen, against the pixels it is drawn on: the screens
// are played headless, each screen's display list is painted by the desktop backend twice (as is,
// and without its texts), and the pixels that the text changed are compared with the text's
// colour. The lowest ratio over all labels is reported; none may be under 4.5:1 (WCAG AA), and
// the label of a button that cannot be pressed (a locked stage's number) none under 3:1.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/player_settings.h"
#include "screens/main_window_controller.h"
#include "tests/engine/sdl/painted_play_test.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMinimumRatio = 4.5;
// A dimmed label still says what it is (WCAG's 3:1 for what a player must tell apart).
constexpr double kDisabledMinimumRatio = 3;

double Linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}
double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// A screenshot held as 0xRRGGBB pixels.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * w + x]; }
};

Pixels Read(const fs::path& png) {
    Pixels p;
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    p.w = s->w;
    p.h = s->h;
    p.rgb.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      y * s->pitch);
        for (int x = 0; x < p.w; ++x) p.rgb[static_cast<size_t>(y) * p.w + x] = row[x] & 0xffffff;
    }
    SDL_FreeSurface(s);
    return p;
}

int Channel(uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xff); }

struct LabelRatio {
    std::string screen, text;
    double ratio = 0;
    bool disabled = false;
};

bool OnDisabledButton(const engine::GameObject* o) {
    for (; o; o = o->parent())
        if (auto* b = o->GetComponent<engine::Button>()) return !b->interactable;
    return false;
}

class LabelContrastTest : public sdl_testing::PaintedPlayTest {
protected:
    Pixels Paint(const engine::DisplayList& list, const std::string& keepAs = "") {
        // The headless game's sprites, from its own resources: no engine runs on the window.
        window_->Attach({&game().engine().resources(), &game().engine().log()});
        window_->Present(list);
        fs::path file = folder_ / ("shot" + std::to_string(shots_++) + ".png");
        EXPECT_TRUE(window_->Screenshot(file.string()));
        // LABEL_CONTRAST_SHOTS=DIR keeps each measured screen for a look.
        if (const char* keep = std::getenv("LABEL_CONTRAST_SHOTS"); keep && !keepAs.empty())
            fs::copy_file(file, fs::path(keep) / (keepAs + ".png"),
                          fs::copy_options::overwrite_existing);
        return Read(file);
    }

    // Whether something drawn after the text (a window, a mark, a dimming panel) lies over the
    // middle of it: such a text is not what the player reads on that screen.
    static bool Covered(const engine::DisplayList& list, size_t index) {
        const engine::DrawCommand& text = list.commands[index];
        const float cx = text.rect.CenterX(), cy = text.rect.CenterY();
        for (size_t i = index + 1; i < list.commands.size(); ++i) {
            const engine::DrawCommand& c = list.commands[i];
            if (c.kind == engine::DrawCommand::Kind::Text) continue;
            if (c.kind == engine::DrawCommand::Kind::Triangles) continue;
            if (c.rect.Contains(cx, cy)) return true;
        }
        return false;
    }

    // Paints what the headless game shows now and measures each of its labels.
    void Measure(const std::string& screen) {
        game().Settle();  // what a player reads once the screen has come in
        const engine::DisplayList& shown = game().engine().displayList();
        engine::DisplayList bare = shown;
        bare.commands.erase(std::remove_if(bare.commands.begin(), bare.commands.end(),
                                           [](const engine::DrawCommand& c) {
                                               return c.kind == engine::DrawCommand::Kind::Text;
                                           }),
                            bare.commands.end());
        // Twice each: the first paint of a new sprite size may still be rasterising.
        Paint(shown);
        std::string keepAs = screen;
        std::replace(keepAs.begin(), keepAs.end(), ' ', '_');
        const Pixels with = Paint(shown, keepAs);
        Paint(bare);
        const Pixels without = Paint(bare);
        ASSERT_EQ(with.w, without.w);
        ASSERT_GT(with.w, 0);
        const auto layout = window_->CurrentLayout();
        for (size_t index = 0; index < shown.commands.size(); ++index) {
            const engine::DrawCommand& c = shown.commands[index];
            if (c.kind != engine::DrawCommand::Kind::Text || c.text.empty()) continue;
            if (Covered(shown, index)) continue;
            const int x0 = std::max(0, static_cast<int>(layout.x + c.rect.x * layout.scale));
            const int y0 = std::max(0, static_cast<int>(layout.y + c.rect.y * layout.scale));
            const int x1 = std::min(
                with.w, static_cast<int>(layout.x + (c.rect.x + c.rect.w) * layout.scale) + 1);
            const int y1 = std::min(
                with.h, static_cast<int>(layout.y + (c.rect.y + c.rect.h) * layout.scale) + 1);
            std::vector<double> ratios;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const uint32_t a = with.At(x, y), b = without.At(x, y);
                    int diff = 0;
                    for (int shift : {0, 8, 16})
                        diff = std::max(diff, std::abs(Channel(a, shift) - Channel(b, shift)));
                    if (diff < 48) continue;  // not under a glyph (or under its faint edge)
                    // The text's own colour, laid over this background pixel at its alpha.
                    const double alpha = c.color.a;
                    auto over = [&](float text, int shift) {
                        return alpha * text + (1 - alpha) * Channel(b, shift) / 255.0;
                    };
                    const double text =
                        Luminance(over(c.color.r, 16), over(c.color.g, 8), over(c.color.b, 0));
                    const double ground = Luminance(Channel(b, 16) / 255.0, Channel(b, 8) / 255.0,
                                                    Channel(b, 0) / 255.0);
                    ratios.push_back(Ratio(text, ground));
                }
            // Covered by a window above it, or a single stroke: nothing a player reads here.
            if (ratios.size() < 12) continue;
            // What 95 in 100 of the glyph's pixels reach: a glyph may graze a sprite's outline.
            std::sort(ratios.begin(), ratios.end());
            measured_.push_back(
                {screen, c.text, ratios[ratios.size() / 20], OnDisabledButton(c.source)});
        }
    }

    std::vector<LabelRatio> measured_;
    int shots_ = 0;
};

class EveryLabel : public LabelContrastTest, public testing::WithParamInterface<bool> {};

TEST_P(EveryLabel, OfEveryScreenReachesFourAndAHalfToOne) {
    // With the larger text the labels grow towards their buttons' edges and highlights.
    game().engine().prefs().SetInt(player_settings::kLargeTextKey, GetParam() ? 1 : 0);
    // The result window after stage 1, on a new record.
    NoAdsFill();
    EnterStage(1);
    WinStage();
    game().Frames(30);
    Measure("Game, result window");
    ads::SimulatedNetwork::settings.fill = 1;

    // The scenes as they open.
    for (const char* scene : {"Start", "Main", "Stage", "Motion", "Ending", "Enchant", "Creator"}) {
        game().Start(scene);
        game().Frames(3);
        Measure(scene);
    }
    // The menu's windows.
    game().Start("Main");
    game().Frames(2);
    MainWindowController::instance->ClickOpenOptionWindow();
    game().Frames(1);
    Measure("Main, options");
    MainWindowController::instance->ClickOptionWindowMusic();
    MainWindowController::instance->ClickOptionWindowEffect();
    game().Frames(1);
    Measure("Main, options switched off");
    MainWindowController::instance->ClickOptionWindowClose();
    game().driver().HoldBack(1);
    game().Frames(1);
    Measure("Main, close window");

    // Each kind of question, asked, answered wrong and answered right (no advert in between).
    NoAdsFill();
    for (int kind = 0; kind < 3; ++kind) {
        game().Restart("Main");
        const play_testing::StageStep at =
            FindQuestion([kind](const CsvRow& row) { return play_testing::KindOf(row) == kind; });
        EnterStage(at.stage, at.step);
        const std::string name = "Game, question kind " + std::to_string(kind);
        SCOPED_TRACE(name);
        Measure(name);
        Answer(false);
        game().Frames(2);
        Measure(name + ", wrong");
        game().Seconds(1.6);
        Measure(name + ", asked again");
        Answer(true);
        game().Frames(2);
        Measure(name + ", right");
    }
    // The hints of the word puzzle, given for a watched video.
    {
        ads::SimulatedNetwork::settings.fill = 1;
        game().Restart("Main");
        const play_testing::StageStep at =
            FindQuestion([](const CsvRow& row) { return play_testing::KindOf(row) == 0; });
        EnterStage(at.stage, at.step);
        network().CompleteLoadsNow();
        game().Frames(2);
        Measure("Game, hint ads loaded");
        play()->ButtonClickHint0();
        game().Frames(2);
        network().CloseInterstitial();
        game().Seconds(1.2);
        Measure("Game, hint text");
        network().CompleteLoadsNow();
        game().Seconds(3.1);
        play()->ButtonClickHintOnset();
        game().Frames(2);
        network().WatchToEnd();
        game().Seconds(1.2);
        Measure("Game, one-syllable hint");
    }

    ASSERT_FALSE(measured_.empty());
    std::ostringstream below;
    const LabelRatio* lowest = &measured_.front();
    const LabelRatio* lowestDisabled = nullptr;
    for (const LabelRatio& m : measured_) {
        if (m.disabled && (!lowestDisabled || m.ratio < lowestDisabled->ratio)) lowestDisabled = &m;
        if (!m.disabled && m.ratio < lowest->ratio) lowest = &m;
        if (m.ratio < (m.disabled ? kDisabledMinimumRatio : kMinimumRatio))
            below << "\n  " << m.screen << ": \"" << m.text << "\" " << m.ratio
                  << (m.disabled ? " (cannot be pressed)" : "");
    }
    ASSERT_TRUE(lowestDisabled) << "no locked stage measured";
    std::cout << "lowest contrast of a label that cannot be pressed: " << lowestDisabled->ratio
              << ":1 (\"" << lowestDisabled->text << "\" in " << lowestDisabled->screen << ")\n";
    std::cout << (GetParam() ? "larger text: " : "") << "lowest label contrast: " << lowest->ratio
              << ":1 (\"" << lowest->text << "\" in " << lowest->screen << "), over "
              << measured_.size() << " labels\n";
    EXPECT_TRUE(below.str().empty())
        << "labels under " << kMinimumRatio << ":1 (" << kDisabledMinimumRatio
        << ":1 where they cannot be pressed):" << below.str();
}

INSTANTIATE_TEST_SUITE_P(TextSizes, EveryLabel, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "LargerText" : "NormalText");
                         });

}  // namespace
