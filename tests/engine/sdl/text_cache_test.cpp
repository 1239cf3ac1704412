// Texts in the desktop window (run under Xvfb): aligned, wrapped and fitted inside their
// rectangles as the text cache lays them out with the Korean font, read back from screenshots;
// and the rendered texts kept while drawn, dropped afterwards and never more than a bound; and the
// one face per weight drawing every size as a face opened at that size would.
#include "engine/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/font_lookup.h"
#include "engine/ui/widgets.h"
#include "tests/engine/sdl/sdl_test_support.h"

namespace {

using namespace sdl_testing;

using engine::HAlign;
using engine::VAlign;

TEST_F(SdlWindowTest, TextIsAlignedInsideItsRectangle) {
    const Rect box{60, 300, 600, 500};
    engine::Text* text = Label("Label", box, "가나다", 60);
    text->wrap = false;
    struct Case {
        HAlign h;
        VAlign v;
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top},
                          {HAlign::Center, VAlign::Middle},
                          {HAlign::Right, VAlign::Bottom},
                          {HAlign::Left, VAlign::Bottom},
                          {HAlign::Right, VAlign::Top}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "halign " << static_cast<int>(c.h) << " valign " << static_cast<int>(c.v));
        text->align = c.h;
        text->valign = c.v;
        const std::optional<Ink> drawn = LabelInk();
        ASSERT_TRUE(drawn) << "no text drawn";
        const Rect& ink = drawn->units;
        // Three syllables at 60 units are about 180 wide and 60 high.
        EXPECT_GT(ink.w, 120);
        EXPECT_LT(ink.w, 240);
        EXPECT_GT(ink.h, 35);
        EXPECT_LT(ink.h, 80);
        switch (c.h) {
            case HAlign::Left:
                EXPECT_NEAR(ink.x, box.x, 12);
                break;
            case HAlign::Center:
                EXPECT_NEAR(ink.CenterX(), box.CenterX(), 8);
                break;
            case HAlign::Right:
                EXPECT_NEAR(ink.x + ink.w, box.x + box.w, 12);
                break;
        }
        switch (c.v) {
            case VAlign::Top:
                EXPECT_NEAR(ink.y, box.y, 25);
                break;
            case VAlign::Middle:
                EXPECT_NEAR(ink.CenterY(), box.CenterY(), 12);
                break;
            case VAlign::Bottom:
                EXPECT_NEAR(ink.y + ink.h, box.y + box.h, 25);
                break;
        }
        EXPECT_GE(ink.y, box.y - 1);
        EXPECT_LE(ink.y + ink.h, box.y + box.h + 1);
    }
}

TEST_F(SdlWindowTest, TextWrapsInsideItsWidthAndBreaksAtNewlines) {
    const Rect narrow{60, 200, 300, 900};
    engine::Text* text = Label("Label", narrow, "", 40);
    text->align = HAlign::Left;
    text->valign = VAlign::Top;
    struct Case {
        const char* text;
        bool wrap;
        int minLines, maxLines;
    };
    const Case cases[] = {
        {"오늘의 초성 퀴즈를 함께 풀어 봐요 정답을 맞히면 골드를 받아요", true, 3, 8},
        {"가나다라마바사아자차카타파하", true, 0, 1},  // one word: smaller, never split
        {"첫째 줄\n둘째 줄", false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text->text = c.text;
        text->wrap = c.wrap;
        const std::optional<Ink> drawn = LabelInk();
        ASSERT_TRUE(drawn) << "no text drawn";
        const Rect& ink = drawn->units;
        // A line of 40-unit text is about 40 high and the next starts about 46 lower.
        const float lines = (ink.h + 10) / 46.0f;
        EXPECT_GE(lines, c.minLines - 0.3f);
        EXPECT_LE(lines, c.maxLines + 0.3f);
        EXPECT_GE(ink.x, narrow.x - 1);
        EXPECT_LE(ink.x + ink.w, narrow.x + narrow.w + 1);
    }
}

// Best fit: the hint button's box with texts of every length; a text keeps its size while it
// fits, shrinks (wrapping if it may) until it does, and what cannot fit at the floor is cut at
// the box.
TEST_F(SdlWindowTest, TextShrinksToFitItsRectangleAndNeverLeavesIt) {
    const Rect box{150, 500, 420, 72};
    engine::Text* text = Label("Hint", box, "", 28);
    struct Case {
        const char* text;
        bool wrap;
        float minSize;     // 0: the default floor
        float inkAtLeast;  // the height of the drawn glyphs, in canvas units
        float inkAtMost;
    };
    const std::string longHint =
        "해가 뜨는 나라라는 별명이 있고 벚꽃과 후지산으로 유명한 섬나라예요";
    const std::string endless =
        "가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라마바사아자차카타파하";
    const Case cases[] = {
        {"광고 보고 힌트", true, 0, 18, 32},   // fits at 28: drawn at 28
        {longHint.c_str(), true, 0, 30, 72},   // two lines of smaller text
        {longHint.c_str(), false, 0, 8, 24},   // one line, much smaller
        {endless.c_str(), false, 28, 18, 72},  // cannot shrink: cut at the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << (c.wrap ? " wrapped" : " on one line"));
        text->text = c.text;
        text->wrap = c.wrap;
        text->minSize = c.minSize;
        const std::optional<Ink> drawn = LabelInk();
        ASSERT_TRUE(drawn) << "no text drawn";
        const SDL_Rect& inkPx = drawn->pixels;
        const SDL_Rect boxPx = drawn->canvas.Pixels(box);
        EXPECT_GE(inkPx.x, boxPx.x);
        EXPECT_GE(inkPx.y, boxPx.y);
        EXPECT_LE(inkPx.x + inkPx.w, boxPx.x + boxPx.w);
        EXPECT_LE(inkPx.y + inkPx.h, boxPx.y + boxPx.h);
        const Rect& ink = drawn->units;
        EXPECT_GE(ink.h, c.inkAtLeast);
        EXPECT_LE(ink.h, c.inkAtMost);
    }
}

TEST_F(SdlWindowTest, TextTexturesAreReusedWhileDrawnAndDroppedAfterwards) {
    backend_->SetCacheLifetime(100);
    engine::Text* text = Label("Label", {60, 300, 600, 120}, "초성 퀴즈", 48);
    Frames(5);
    EXPECT_EQ(backend_->cachedTexts(), 1u);
    text->text = "하나";
    Frames(1);
    text->text = "둘";
    Frames(1);
    EXPECT_EQ(backend_->cachedTexts(), 3u);
    FramesFor(1.3);
    // Only the text still on screen is kept.
    EXPECT_EQ(backend_->cachedTexts(), 1u);
}

// A text that changes every frame (a timer, a counter) must not fill the cache within its lifetime.
TEST_F(SdlWindowTest, TextTexturesStopAtTheirBoundWhateverTheirLifetime) {
    backend_->SetCacheLifetime(3600 * 1000);
    backend_->platform().SetTargetFrameRate(1000);  // each frame its own millisecond, and quickly
    engine::Text* text = Label("Label", {60, 300, 600, 120}, "0", 48);
    for (size_t i = 0; i < engine::TextCache::kMaxTexts + 100; ++i) {
        text->text = std::to_string(i);
        Frames(1);
    }
    EXPECT_LE(backend_->cachedTexts(), engine::TextCache::kMaxTexts + 1);
    EXPECT_GT(backend_->cachedTexts(), engine::TextCache::kMaxTexts / 2)
        << "the lifetime no longer keeps texts";
}

// One face per weight serves every size: each text, drawn after the face was set to other sizes,
// has the very pixels of the same text drawn by a face opened at its size.
TEST(TextCacheFaces, AResizedFaceDrawsWhatAFaceOpenedAtThatSizeDraws) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    engine::FontFiles fonts;
    std::string error;
    ASSERT_TRUE(engine::FindKoreanFont("", fonts, error)) << error;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 160, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();

    // The texture drawn over a transparent target, as the window blends it.
    auto drawn = [&](SDL_Texture* texture, int w, int h) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        const SDL_Rect at{0, 0, w, h};
        SDL_RenderCopy(renderer, texture, nullptr, &at);
        std::vector<uint32_t> pixels(static_cast<size_t>(target->w) * target->h);
        for (int y = 0; y < target->h; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * target->w],
                        static_cast<const uint8_t*>(target->pixels) + y * target->pitch,
                        static_cast<size_t>(target->w) * 4);
        return pixels;
    };
    auto opened = [&](const std::string& text, int size, bool bold, int& w, int& h) {
        const bool boldFile = bold && !fonts.bold.empty();
        TTF_Font* font = TTF_OpenFontIndex((boldFile ? fonts.bold : fonts.regular).c_str(), size,
                                           boldFile ? fonts.boldIndex : fonts.regularIndex);
        if (bold && !boldFile) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, text.c_str(), {255, 255, 255, 255});
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, line);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        w = line->w, h = line->h;
        auto pixels = drawn(texture, w, h);
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(line);
        TTF_CloseFont(font);
        return pixels;
    };

    {
        engine::TextCache texts(renderer, fonts);
        ASSERT_TRUE(texts.Open(error)) << error;
        struct Case {
            int size;
            bool bold;
        };
        int n = 0;
        for (const Case c : {Case{40, false}, Case{24, false}, Case{57, true}, Case{40, false},
                             Case{24, true}, Case{31, false}, Case{57, true}}) {
            const std::string text = "초성 퀴즈 Ag " + std::to_string(++n);
            SCOPED_TRACE(text + " at " + std::to_string(c.size) + (c.bold ? " bold" : ""));
            const auto& got = texts.Get(text, c.size, 0xffffffff, 0, engine::HAlign::Left, c.bold,
                                        static_cast<uint64_t>(n));
            ASSERT_NE(got.texture, nullptr);
            int w = 0, h = 0;
            const auto want = opened(text, c.size, c.bold, w, h);
            EXPECT_EQ(got.w, w);
            EXPECT_EQ(got.h, h);
            EXPECT_TRUE(drawn(got.texture, got.w, got.h) == want);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    TTF_Quit();
}

}  // namespace
