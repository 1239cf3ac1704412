// UTF-8 as the engine and the game read it: one decoder, strict about what is well formed (no
// overlong forms, no surrogates, nothing above U+10FFFF, no sequence cut short).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Utf8Char {
    char32_t codePoint = 0;
    size_t length = 0;  // bytes taken from the text
};

inline constexpr char32_t kReplacementChar = 0xFFFD;

// The character that starts at byte `at` (at < text.size()). A byte that does not start a
// well-formed sequence decodes as U+FFFD and takes one byte, so a broken byte never swallows the
// characters after it.
Utf8Char DecodeUtf8(std::string_view text, size_t at);

// The offset of the first byte that does not belong to a well-formed sequence, or npos.
size_t FirstInvalidUtf8(std::string_view text);

std::vector<char32_t> Utf8CodePoints(std::string_view text);

// Each character as its own UTF-8 string.
std::vector<std::string> SplitUtf8(std::string_view text);

}  // namespace engine
