// Finds the Korean font the desktop window draws with: a file given on the command line, or one
// that fontconfig knows by family name and that really covers Hangul.
#pragma once

#include <string>

namespace engine {

struct FontFiles {
    std::string regular;
    int regularIndex = 0;  // face index inside a collection (.ttc)
    // Empty when the family has no separate bold face; text is then emboldened by SDL_ttf.
    std::string bold;
    int boldIndex = 0;
};

// The families tried, in order, when no file is given.
inline constexpr const char* kKoreanFontFamilies[] = {"NanumGothic", "Noto Sans CJK KR"};

// Fills `out` from `fontFile` when it is not empty (the file must exist), else from fontconfig.
// On failure returns false with one line in `error` that names the package to install.
bool FindKoreanFont(const std::string& fontFile, FontFiles& out, std::string& error);

}  // namespace engine
