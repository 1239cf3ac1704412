// Screens of other shapes than the canvas, as phones and resized windows have them: the
// background fills the screen, the top bar keeps to the top of the safe area and the banner to its
// bottom, the question stays where the canvas has it, and a press lands on what is drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/display_list.h"
#include "engine/headless/headless_backend.h"
#include "tests/support/game_fixture.h"

namespace {

using testing_support::HeadlessGame;

struct ScreenCase {
    const char* name;
    int w, h;                   // device pixels
    float safeTop, safeBottom;  // device pixels
};

const engine::DrawCommand* DrawnBy(const engine::DisplayList& list, const engine::GameObject* o) {
    for (const engine::DrawCommand& c : list.commands)
        if (c.source == o && c.kind == engine::DrawCommand::Kind::Sprite) return &c;
    return nullptr;
}

const engine::DrawCommand* TextReading(const engine::DisplayList& list, const std::string& start) {
    for (const engine::DrawCommand& c : list.commands)
        if (c.kind == engine::DrawCommand::Kind::Text && c.text.rfind(start, 0) == 0) return &c;
    return nullptr;
}

TEST(ScreenShape, BackgroundTopBarBannerAndPressesFollowTheScreen) {
    const ScreenCase cases[] = {
        {"390 x 844 phone, notch and home bar", 1170, 2532, 141, 102},
        {"360 x 800 phone", 1080, 2400, 0, 0},
        {"768 x 1024 tablet", 1536, 2048, 0, 0},
        {"1280 x 720 window", 1280, 720, 0, 0},
        {"the canvas's own shape", 720, 1280, 0, 0},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = testing_support::MakeTempFolder("screen-shape");
        {
            HeadlessGame game(folder);
            game.backend().SetScreen(c.w, c.h, c.safeTop, c.safeBottom);
            game.Start("Game");
            game.Seconds(1);  // the banner loads
            const engine::Screen& screen = game.engine().screen();
            const engine::DisplayList& list = game.engine().displayList();

            const engine::Rect& area = screen.area;
            const engine::DrawCommand* background = DrawnBy(list, game.Find("Canvas"));
            ASSERT_NE(background, nullptr);
            const engine::Rect& b = background->rect;
            EXPECT_TRUE(b.x <= area.x + 0.01f && b.y <= area.y + 0.01f &&
                        b.x + b.w >= area.x + area.w - 0.01f &&
                        b.y + b.h >= area.y + area.h - 0.01f)
                << "the background leaves part of the screen bare";
            // Drawn at its own shape, cut at the screen's edges.
            EXPECT_NEAR(b.w / b.h, engine::kCanvasWidth / engine::kCanvasHeight, 1e-3);

            engine::GameObject* share = game.Find("Canvas/ButtonShare");
            const engine::DrawCommand* shareDrawn = DrawnBy(list, share);
            ASSERT_NE(shareDrawn, nullptr);
            EXPECT_NEAR(shareDrawn->rect.y, screen.SafeTop() + 30, 0.01f) << "the top bar";
            const engine::DrawCommand* banner = TextReading(list, "광고 ·");
            ASSERT_NE(banner, nullptr) << "no banner";
            EXPECT_NEAR(banner->rect.y + banner->rect.h, screen.SafeBottom(), 0.01f)
                << "the banner";
            EXPECT_EQ(game.Find("Canvas/GameType0/Quest")->CanvasRect(screen).y,
                      game.Find("Canvas/GameType0/Quest")->CanvasRect().y)
                << "the question moved";

            const auto shares = game.backend().headlessPlatform().shares.size();
            game.driver().TapAt(shareDrawn->rect.CenterX(), shareDrawn->rect.CenterY());
            game.Frames(2);
            EXPECT_EQ(game.backend().headlessPlatform().shares.size(), shares + 1)
                << "a press on the drawn share button missed it";
        }
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
}

}  // namespace
