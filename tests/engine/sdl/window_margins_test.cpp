// Every window's texts and buttons keep clear of the rim drawn inside its panel, at every window
// size: a title that touches the rim or a button whose shadow lies on the frame shows only in
// the pixels (the rim is part of the panel's picture), so each window is painted twice, with its
// contents and as the bare panel, and what the contents change is measured against the rim.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "play/popup_window_controller.h"
#include "play/result_window_controller.h"
#include "screens/main_window_controller.h"
#include "tests/engine/sdl/painted_play_test.h"

namespace {

// The clear space kept between the rim and what a window shows inside it, in canvas units.
constexpr float kMarginUnits = 12;

bool Within(const engine::GameObject* o, const engine::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

class WindowMargins : public sdl_testing::PaintedPlayTest {
protected:
    // Measures the open window `panel` as it is drawn now. Its "Header", a banner laid over the
    // top of the frame on purpose, is left out of what is measured.
    void Measure(const std::string& what, const std::string& panelPath) {
        game().Settle();
        const engine::GameObject* panel = game().Find(panelPath);
        ASSERT_TRUE(panel && panel->activeInHierarchy()) << what << ": " << panelPath;
        const engine::GameObject* header = game().Find(panelPath + "/Header");
        const engine::DisplayList& shown = game().engine().displayList();
        engine::DisplayList bare = shown, withoutHeader = shown;
        std::erase_if(bare.commands, [&](const engine::DrawCommand& c) {
            return c.source != panel && Within(c.source, panel);
        });
        std::erase_if(withoutHeader.commands,
                      [&](const engine::DrawCommand& c) { return Within(c.source, header); });
        Paint(shown);  // the first paint of a screen rasterises its sprites
        const std::vector<uint32_t> b = Paint(bare), a = Paint(withoutHeader);
        const auto layout = window_->CurrentLayout();
        const int W = layout.pixelW;
        auto at = [&](const std::vector<uint32_t>& p, int x, int y) {
            return p[static_cast<size_t>(y) * W + x] & 0xffffff;
        };
        const engine::Rect r = panel->CanvasRect();
        const int x0 = static_cast<int>(layout.x + r.x * layout.scale);
        const int y0 = static_cast<int>(layout.y + r.y * layout.scale);
        const int x1 = static_cast<int>(layout.x + (r.x + r.w) * layout.scale) - 1;
        const int y1 = static_cast<int>(layout.y + (r.y + r.h) * layout.scale) - 1;

        // From an outer edge inwards on the bare panel: the dark frame, the white face, then the
        // pale rim; returns the first white pixel past the rim, counted from the edge.
        auto rimInside = [&](int from, int step, const std::function<uint32_t(int)>& pixel) {
            auto channel = [](uint32_t c, int shift) { return (c >> shift) & 0xff; };
            auto dark = [&](uint32_t c) {
                return std::max({channel(c, 16), channel(c, 8), channel(c, 0)}) < 0xa0;
            };
            auto white = [&](uint32_t c) {
                return std::min({channel(c, 16), channel(c, 8), channel(c, 0)}) >= 0xf8;
            };
            int stage = 0, i = from;
            for (int n = 0; n < 400; ++n, i += step) {
                const uint32_t c = pixel(i);
                if (stage == 0 && dark(c))
                    stage = 1;
                else if (stage == 1 && white(c))
                    stage = 2;
                else if (stage == 2 && !white(c))
                    stage = 3;
                else if (stage == 3 && white(c))
                    return i;
            }
            ADD_FAILURE() << what << ": no rim found in " << panelPath;
            return from;
        };
        const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const int top = rimInside(y0, 1, [&](int y) { return at(b, cx, y); });
        const int bottom = rimInside(y1, -1, [&](int y) { return at(b, cx, y); });
        const int left = rimInside(x0, 1, [&](int x) { return at(b, x, cy); });
        const int right = rimInside(x1, -1, [&](int x) { return at(b, x, cy); });

        int firstY = y1, lastY = y0, firstX = x1, lastX = x0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (at(a, x, y) != at(b, x, y)) {
                    firstY = std::min(firstY, y);
                    lastY = std::max(lastY, y);
                    firstX = std::min(firstX, x);
                    lastX = std::max(lastX, x);
                }
        const float unit = layout.scale;
        ASSERT_LE(firstY, lastY) << what << ": the window shows nothing";
        const float need = kMarginUnits * unit;
        EXPECT_GE(firstY - top, need) << what << ": the top of its contents, "
                                      << (firstY - top) / unit << " units below the rim";
        EXPECT_GE(bottom - lastY, need) << what << ": the bottom of its contents, "
                                        << (bottom - lastY) / unit << " units above the rim";
        EXPECT_GE(firstX - left, need)
            << what << ": " << (firstX - left) / unit << " units from the left rim";
        EXPECT_GE(right - lastX, need)
            << what << ": " << (right - lastX) / unit << " units from the right rim";
    }
};

TEST_F(WindowMargins, EveryWindowKeepsItsContentsClearOfItsRim) {
    for (const sdl_testing::WindowSize& size : sdl_testing::kSizes) {
        SCOPED_TRACE(size.name);
        ASSERT_TRUE(Resize(size));

        // The screens drawn on a panel of their own.
        for (const auto& [scene, path] : {std::pair{"Stage", "Canvas/StageWindow"},
                                          {"Enchant", "Canvas/EnchantWindow"},
                                          {"Creator", "Canvas/CreatorWindow"}}) {
            game().Start(scene);
            Measure(scene, path);
        }

        // The menu's windows, opened by their buttons and the Back key.
        game().Start("Main");
        game().Settle();
        ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOption"));
        Measure("options", "Canvas/OptionWindow/Panel");
        ASSERT_TRUE(game().Tap("게임 방법"));
        for (const char* card : {"how-to card 1", "how-to card 2", "how-to card 3"}) {
            Measure(card, "Canvas/WelcomeWindow/Panel");
            ASSERT_TRUE(game().TapPath("Canvas/WelcomeWindow/Panel/ButtonNext"));
        }
        ASSERT_TRUE(game().TapPath("Canvas/OptionWindow/Panel/ButtonClose"));
        ASSERT_TRUE(game().TapPath("Canvas/MainWindow/ButtonOtherGames"));
        Measure("other games", "Canvas/OtherGamesWindow/Panel");
        ASSERT_TRUE(game().TapPath("Canvas/OtherGamesWindow/Panel/ButtonClose"));
        game().driver().HoldBack(1);
        Measure("quit question", "Canvas/CloseWindow/Panel");

        // 오늘의 초성's result, after five puzzles filled with the first tiles that come.
        game().Start("Main");
        ASSERT_TRUE(game().Tap("오늘의 초성"));
        game().Frames(2);
        for (int puzzle = 0; puzzle < 5; ++puzzle) {
            for (int tile = 0; tile < 7; ++tile)
                game().TapPath("Canvas/PlayPanel/Tile0" + std::to_string(tile));
            game().Seconds(3);
        }
        Measure("daily result", "Canvas/ResultPanel/Window");

        // Play's windows: the level-up window, the stage-clear window and the two offers that
        // may follow it, a popup, a hint too long for its button.
        EnterStage(1, 4, [](SaveData& s) {
            s.level = 1;
            s.exp = 95;
        });
        AnswerRightAndWait();
        Measure("level-up", "LevelUpPanel/Window");
        ASSERT_TRUE(game().Tap("확인"));
        game().Seconds(1.6);
        Measure("stage clear", "ResultWindow/Window");
        for (const int stage : {2, 4}) {
            game().Start("Main");
            EnterStage(stage, 4);
            WinStage();
            network().CompleteLoadsNow();
            ASSERT_TRUE(game().Tap("예"));
            Measure(stage == 2 ? "chance offer" : "review request", "ResultWindow/Window");
        }
        game().Start("Main");
        EnterStage(1);
        PopupWindowController::instance->SetPopupWindow(E_POPUPWIN::oneword_by_gold);
        Measure("popup", "PopupWindow/Window");
        PopupWindowController::instance->ClickNo();
        play()->NowQuestData.AdHint =
            "밀라노의 수도원 식당 벽에 있는 이 그림의 화가는 비행기와 잠수함의 설계도도 남겼어요";
        play()->InterstitialHintByAD();
        game().Seconds(1.1);
        Measure("hint panel", "HintPanel/Window");
    }
}

}  // namespace
