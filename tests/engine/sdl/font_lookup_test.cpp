// The Korean font the desktop window draws with, found through fontconfig.
#include "engine/sdl/font_lookup.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// The first half looks a font up with an empty path; the second hands the lookup a file that
// fontconfig reports as lacking U+AC00 and expects a refusal.
TEST(SdlFonts, FindsAFontThatDrawsHangulAndRefusesOneThatCannot) {
    engine::FontFiles fonts;
    std::string error;
    ASSERT_TRUE(engine::FindKoreanFont("", fonts, error)) << error;
    ASSERT_EQ(TTF_Init(), 0);
    for (auto [file, index] :
         {std::pair{fonts.regular, fonts.regularIndex}, std::pair{fonts.bold, fonts.boldIndex}}) {
        // The bold face is optional, so an empty path is passed over, not opened.
        if (file.empty()) continue;
        SCOPED_TRACE(file);
        // One file can hold several faces, so the path needs its index.
        TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 24, index);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        // The first and last precomposed Hangul syllables, both ends of the block.
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xAC00));  // 가
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, 0xD7A3));  // 힣
        TTF_CloseFont(font);
    }
    TTF_Quit();
    if (!fonts.bold.empty()) {
        EXPECT_NE(fonts.bold, fonts.regular);
    }

    // A font without Hangul, given on the command line, is refused with the package to install.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    // FcFontMatch needs both substitutions done on the pattern beforehand.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    FcCharSet* chars = nullptr;
    std::string latin;
    // Matching returns the nearest font, perhaps another family, hence the charset check. `file`
    // points into `match`, so it is copied before `match` is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
        !FcCharSetHasChar(chars, 0xAC00))
        latin = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    if (latin.empty()) {
        GTEST_SKIP() << "no font without Hangul on this machine";
    }
    EXPECT_FALSE(engine::FindKoreanFont(latin, fonts, error));
    EXPECT_NE(error.find("fonts-nanum"), std::string::npos) << error;
}

}  // namespace
