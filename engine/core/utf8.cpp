/*
 * Decodes UTF-8 one character at a time. The other functions walk the text by the length
 * DecodeUtf8 returns, which is at least 1 even for a broken byte, so their loops end and resume at
 * the very next byte after an error.
 */
#include "engine/core/utf8.h"

namespace engine {

Utf8Char DecodeUtf8(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    if (c < 0x80) return {c, 1};
    size_t extra;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;  // overlong
        if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;  // overlong
        if (c == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return {kReplacementChar, 1};
    }
    // The last byte needed is at + extra, so E2 82 at the end of the text fails here before any
    // read past it.
    if (at + extra >= text.size()) return {kReplacementChar, 1};
    if (byte(at + 1) < lo || byte(at + 1) > hi) return {kReplacementChar, 1};
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return {kReplacementChar, 1};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (byte(at + k) & 0x3F);
    }
    return {cp, extra + 1};
}

size_t FirstInvalidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const Utf8Char ch = DecodeUtf8(text, i);
        // U+FFFD written out is three bytes; the one-byte U+FFFD is a broken byte.
        if (ch.codePoint == kReplacementChar && ch.length == 1) return i;
        i += ch.length;
    }
    return std::string_view::npos;
}

std::vector<char32_t> Utf8CodePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const Utf8Char ch = DecodeUtf8(text, i);
        out.push_back(ch.codePoint);
        i += ch.length;
    }
    return out;
}

std::vector<std::string> SplitUtf8(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = DecodeUtf8(text, i).length;
        // Copies the original bytes, broken ones included, so the pieces joined give back the text
        // exactly.
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace engine
