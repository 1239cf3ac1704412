// Every text of the game's tables in the element that shows it: each question with its choices,
// tiles and hint, every popup, every motion label, laid out with the desktop window's font by the
// best fit both backends use, at four window sizes. None may be cut at its rectangle, none drawn
// below the readable floor (12 px at 360 x 800, raised by the larger text); the smallest size best
// fit had to use is reported.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/player_settings.h"
#include "engine/sdl/font_lookup.h"
#include "engine/sdl/text_cache.h"
#include "play/popup_window_controller.h"
#include "screens/motion_window_controller.h"
#include "screens/stage_window_controller.h"
#include "tests/support/play_fixture.h"

namespace {

// The canvas scales of the default window (450 x 800), a phone's (360 x 800), a narrow one
// (300 x 800) and a large one (900 x 1600).
constexpr float kScales[] = {450.0f / 720, 360.0f / 720, 300.0f / 720, 900.0f / 720};
// The smallest text a player reads: 12 px where the canvas is shown at half size (360 x 800), in
// canvas units; the larger text raises it in step.
constexpr float kReadableUnits = 12 / 0.5f;

struct Laid {
    std::string where, text;
    float scale;
    int pixelSize;
};

class TextFitTest : public play_testing::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        engine::FontFiles fonts;
        std::string error;
        ASSERT_TRUE(engine::FindKoreanFont("", fonts, error)) << error;
        // Measuring needs no renderer.
        texts_ = std::make_unique<engine::TextCache>(nullptr, fonts);
    }
    void TearDown() override {
        texts_.reset();
        TTF_Quit();
        PlayTest::TearDown();
    }

    static int Edge(float v, float scale) { return static_cast<int>(std::lround(v * scale)); }

    // Lays `text` out in the element drawn by `cmd` (its rectangle, size, floor, wrap, weight).
    void Fit(const std::string& where, const engine::DrawCommand& cmd, const std::string& text) {
        for (float s : kScales) {
            const int w = Edge(cmd.rect.x + cmd.rect.w, s) - Edge(cmd.rect.x, s);
            const int h = Edge(cmd.rect.y + cmd.rect.h, s) - Edge(cmd.rect.y, s);
            const int size = std::max(1, Edge(cmd.size, s));
            const int floor = std::max(1, Edge(cmd.FloorSize(), s));
            const engine::FittedText& fit =
                texts_->Fit(text, w, h, size, floor, cmd.wrap, cmd.bold, 0);
            if (!fit.fits)
                cut_.push_back(where + " at scale " + std::to_string(s) + ": \"" + text + "\"");
            if (fit.pixelSize < size) shrunk_.push_back({where, text, s, fit.pixelSize});
            if (fit.pixelSize < std::min(size, Edge(kReadableUnits * textScale_, s)))
                belowFloor_.push_back(where + " at scale " + std::to_string(s) + ": " +
                                      std::to_string(fit.pixelSize) + " px \"" + text + "\"");
            ++laid_;
        }
    }
    // Every text the game draws now, in its own element.
    void FitDrawn(const std::string& where) {
        for (const engine::DrawCommand& cmd : game().engine().displayList().commands)
            if (cmd.kind == engine::DrawCommand::Kind::Text && cmd.source)
                Fit(where + " " + cmd.source->Path(), cmd, cmd.text);
    }
    // How the element `o` draws a text: its rectangle and its text widget's settings.
    static engine::DrawCommand Element(const engine::GameObject* o) {
        const auto* t = o->GetComponent<engine::Text>();
        engine::DrawCommand cmd;
        cmd.rect = o->CanvasRect();
        cmd.size = t->size;
        cmd.minSize = t->FloorSize();
        cmd.wrap = t->wrap;
        cmd.bold = t->bold;
        return cmd;
    }
    const engine::GameObject* Label(engine::GameObject* button) {
        return UtilController::getChildObject(button, "Text");
    }

    std::unique_ptr<engine::TextCache> texts_;
    std::vector<std::string> cut_;
    std::vector<Laid> shrunk_;
    std::vector<std::string> belowFloor_;
    float textScale_ = 1;  // the larger text's, while it is on
    int laid_ = 0;
};

// Best fit breaks lines only between words: a word too wide for its element, a number above all,
// is drawn smaller and never split, at every window size and with the larger text.
TEST_F(TextFitTest, AWordIsNeverSplitAcrossLines) {
    game().Start("Stage");
    game().Frames(1);
    for (int page = 0; page < 4; ++page) StageWindowController::instance->StageNextBtn();
    engine::GameObject* tile = UtilController::getChildObject(
        StageWindowController::instance->StageInfoButton.back(), "Text");
    auto* label = tile->GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "100");  // the last page's last tile
    const char* const words[] = {"100", "99", "1,000", "12,345", "스테이지", "초성퀴즈"};
    for (float textScale : {1.0f, player_settings::kLargeTextScale}) {
        game().engine().SetTextScale(textScale);
        for (const char* word : words) {
            label->text = word;
            game().Frames(1);
            const engine::DrawCommand* cmd = nullptr;
            for (const engine::DrawCommand& c : game().engine().displayList().commands)
                if (c.source == tile) cmd = &c;
            ASSERT_TRUE(cmd);
            for (float s : kScales) {
                const int w = Edge(cmd->rect.x + cmd->rect.w, s) - Edge(cmd->rect.x, s);
                const int h = Edge(cmd->rect.y + cmd->rect.h, s) - Edge(cmd->rect.y, s);
                const engine::FittedText& fit =
                    texts_->Fit(word, w, h, std::max(1, Edge(cmd->size, s)),
                                std::max(1, Edge(cmd->FloorSize(), s)), cmd->wrap, cmd->bold, 0);
                EXPECT_EQ(fit.lines, std::vector<std::string>{word})
                    << "at scale " << s << ", text x" << textScale;
            }
        }
    }
}

TEST_F(TextFitTest, EveryTextOfEveryTableFitsTheElementThatShowsIt) {
    game().Start("Main");
    const size_t rows =
        std::min<size_t>(util().quizData.size(), Globals::MAX_STAGE * Globals::MAX_STEP);
    for (size_t r = 0; r < rows; ++r) {
        EnterStage(static_cast<int>(r) / Globals::MAX_STEP + 1,
                   static_cast<int>(r) % Globals::MAX_STEP);
        const std::string where = "question " + std::to_string(r);
        // As asked: the question, its choices or tiles and slots, the hint button's caption.
        FitDrawn(where);
        // Each syllable of a word puzzle's answer, on a tile.
        const StageQuizData& q = play()->NowQuestData;
        if (q.Type == 0)
            for (const std::string& syllable : play_testing::Syllables(q.Answer))
                Fit(where + " tile", Element(Label(play()->buttonQuests0.at(0))), syllable);
        // The revealed hint where it is shown (its button, or the hint panel when it does not
        // read there), at either text size.
        if (!q.AdHint.empty()) {
            for (float textScale : {player_settings::kLargeTextScale, 1.0f}) {
                textScale_ = textScale;
                game().engine().SetTextScale(textScale);
                play()->rewardHintByAD0();
                play()->rewardHintByAD1();
                play()->rewardHintByAD2();
                game().Frames(1);
                EXPECT_TRUE(game().HasText(q.AdHint)) << where;
                FitDrawn(where + (textScale > 1 ? " hint, larger text" : " hint"));
                play()->ClickCloseHintPanel();
            }
        }
    }
    // Every popup window.
    for (int kind = 0; kind <= static_cast<int>(E_POPUPWIN::hint_by_adview); ++kind) {
        PopupWindowController::instance->SetPopupWindow(static_cast<E_POPUPWIN>(kind));
        game().Frames(1);
        FitDrawn("popup " + std::to_string(kind));
        PopupWindowController::instance->ClickNo();
    }
    // Every motion label, unlocked and locked, in the viewer and in the level-up window (which
    // names the motion a new level unlocks the same way).
    std::vector<std::string> unlocked;
    for (int level : {Globals::MAX_LEVEL + 1, 1}) {
        save().level = level;
        game().Start("Motion");
        for (int n = 1; n <= Globals::MAX_LEVEL; ++n) {
            game().TapPath("Canvas/MotionWindow/ButtonNext");
            game().Frames(3);
            FitDrawn("motion viewer");
            if (level > 1)
                unlocked.push_back(
                    MotionWindowController::instance->TextMotion0->GetComponent<engine::Text>()
                        ->text);
        }
    }
    EnterStage(1, 0);
    for (const std::string& label : unlocked)
        Fit("level-up window", Element(play()->textLevelup->gameObject()), label);

    ASSERT_GT(laid_, 0);
    std::cout << laid_ << " texts laid out, " << shrunk_.size() << " made smaller to fit\n";
    for (float scale : kScales) {
        const Laid* smallest = nullptr;
        for (const Laid& l : shrunk_)
            if (l.scale == scale && (!smallest || l.pixelSize < smallest->pixelSize)) smallest = &l;
        if (smallest)
            std::cout << "  at scale " << scale << " the smallest is " << smallest->pixelSize
                      << " px (" << smallest->pixelSize / scale
                      << " canvas units): " << smallest->where << " \"" << smallest->text << "\"\n";
    }
    std::ostringstream small;
    for (const std::string& b : belowFloor_) small << "\n  " << b;
    EXPECT_TRUE(belowFloor_.empty())
        << belowFloor_.size() << " texts drawn below the readable floor:" << small.str();
    std::ostringstream all;
    for (const std::string& c : cut_) all << "\n  " << c;
    EXPECT_TRUE(cut_.empty()) << cut_.size()
                              << " texts do not fit even at their smallest size:" << all.str();
}

}  // namespace
