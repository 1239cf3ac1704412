/*
 * Picks the font files to draw with, either by checking one given file or by asking fontconfig for
 * each known family in turn. FindKoreanFont is the entry point and starts fontconfig first, since
 * both paths query through it. A given file is accepted or refused without trying the families.
 * Otherwise MatchFamily turns a family name into a file and face index, and the first family with
 * a usable regular face wins, with or without a bold one.
 */
#include "engine/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <filesystem>

namespace engine {

namespace {

// One syllable (가) stands in for the whole block: a font counts as drawing Hangul when it has this
// glyph.
constexpr FcChar32 kHangulSyllableGa = 0xAC00;

// Lets names match despite case and spacing: "Noto Sans CJK KR" becomes "notosanscjkkr". The loop
// variable is unsigned because isspace and tolower are undefined for negative values.
std::string Folded(const std::string& s) {
    std::string out;
    for (unsigned char c : s)
        if (!std::isspace(c)) out.push_back(static_cast<char>(std::tolower(c)));
    return out;
}

bool HasFamily(FcPattern* font, const std::string& family) {
    const std::string wanted = Folded(family);
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (Folded(reinterpret_cast<const char*>(name)) == wanted) return true;
    return false;
}

bool CoversHangul(FcPattern* font) {
    FcCharSet* chars = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch &&
           FcCharSetHasChar(chars, kHangulSyllableGa);
}

// A face with no readable weight counts as regular, so it cannot pass FindKoreanFont's test for
// bold.
double Weight(FcPattern* font) {
    double w = 0;
    if (FcPatternGetDouble(font, FC_WEIGHT, 0, &w) == FcResultMatch) return w;
    int i = 0;
    if (FcPatternGetInteger(font, FC_WEIGHT, 0, &i) == FcResultMatch) return i;
    return FC_WEIGHT_REGULAR;
}

// fontconfig answers every query with its nearest font, so the answer is only taken when it is
// the family asked for and draws Hangul; otherwise a Latin fallback would render empty boxes.
bool MatchFamily(FcConfig* config, const std::string& family, int weight, std::string& file,
                 int& index, double* matchedWeight) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    // Both substitutions have to run before FcFontMatch, which expects a pattern already completed
    // with the configured rules and defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    bool ok = false;
    if (match && result == FcResultMatch && HasFamily(match, family) && CoversHangul(match)) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            // The path belongs to the pattern, so it is copied before match is destroyed below.
            file = reinterpret_cast<const char*>(path);
            index = 0;
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            if (matchedWeight) *matchedWeight = Weight(match);
            ok = true;
        }
    }
    if (match) FcPatternDestroy(match);
    return ok;
}

// Looks at face 0 only, the face that regularIndex selects when a file is given.
bool FileCoversHangul(const std::string& file) {
    int faces = 0;
    FcPattern* face =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &faces);
    if (!face) return false;
    bool ok = CoversHangul(face);
    FcPatternDestroy(face);
    return ok;
}

}  // namespace

bool FindKoreanFont(const std::string& fontFile, FontFiles& out, std::string& error) {
    out = FontFiles{};
    if (!FcInit()) {
        error = "fontconfig could not start; pass a Korean font with --font FILE";
        return false;
    }
    if (!fontFile.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(fontFile, ec)) {
            error = "font file " + fontFile + " not found";
            return false;
        }
        if (!FileCoversHangul(fontFile)) {
            error =
                "font file " + fontFile +
                " has no Hangul; choose a Korean font (the package fonts-nanum has NanumGothic)";
            return false;
        }
        out.regular = fontFile;
        return true;
    }
    FcConfig* config = FcConfigGetCurrent();
    for (const char* family : kKoreanFontFamilies) {
        if (!MatchFamily(config, family, FC_WEIGHT_REGULAR, out.regular, out.regularIndex, nullptr))
            continue;
        std::string bold;
        int boldIndex = 0;
        double weight = 0;
        // A bold request may be answered with a lighter face or with the regular one again. Bold
        // is kept only if it is heavy enough and differs in file or index; index 1 of the same
        // collection still counts as separate.
        if (MatchFamily(config, family, FC_WEIGHT_BOLD, bold, boldIndex, &weight) &&
            weight >= FC_WEIGHT_BOLD && (bold != out.regular || boldIndex != out.regularIndex)) {
            out.bold = bold;
            out.boldIndex = boldIndex;
        }
        return true;
    }
    error =
        "no Korean font found (NanumGothic or Noto Sans CJK KR): install the package "
        "fonts-nanum, or pass --font FILE";
    return false;
}

}  // namespace engine
