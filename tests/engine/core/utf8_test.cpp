/*
 * Checks how UTF-8 text is decoded, searched for faults and split, with broken input treated the
 * same way throughout: a malformed sequence costs exactly one byte, and decoding resumes at the
 * next. A table of byte strings drives the single-character decoder, and plain tests then cover
 * the functions that walk a whole string.
 */
#include "engine/core/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using engine::DecodeUtf8;
using engine::kReplacementChar;

namespace {

struct DecodeCase {
    const char* what;
    // Built from a literal, so it would end at the first zero byte; a case containing one needs an
    // explicit length.
    std::string bytes;
    char32_t codePoint;
    size_t length;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in DecodeCase's namespace;
// failures then show the case's description.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, FirstCharacter) {
    const DecodeCase& c = GetParam();
    const engine::Utf8Char ch = DecodeUtf8(c.bytes, 0);
    EXPECT_EQ(ch.codePoint, c.codePoint) << c.what;
    EXPECT_EQ(ch.length, c.length) << c.what;
}

// A genuine U+FFFD has length 3 while a decoding failure gives the same code point with length 1,
// so only the length tells them apart. In the last case the 0x41 is an ordinary "A" that must be
// left for the next read.
INSTANTIATE_TEST_SUITE_P(
    WellFormedAndBroken, Utf8Decode,
    testing::Values(DecodeCase{"ascii", "a", U'a', 1}, DecodeCase{"two bytes", "é", 0xE9, 2},
                    DecodeCase{"a syllable", "가", 0xAC00, 3},
                    DecodeCase{"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
                    DecodeCase{"the replacement character itself", "\xEF\xBF\xBD", 0xFFFD, 3},
                    DecodeCase{"overlong two bytes", "\xC0\x80", kReplacementChar, 1},
                    DecodeCase{"overlong three bytes", "\xE0\x80\x80", kReplacementChar, 1},
                    DecodeCase{"overlong four bytes", "\xF0\x80\x80\x80", kReplacementChar, 1},
                    DecodeCase{"a surrogate", "\xED\xA0\x80", kReplacementChar, 1},
                    DecodeCase{"above U+10FFFF", "\xF4\x90\x80\x80", kReplacementChar, 1},
                    DecodeCase{"cut short", "\xEA\xB0", kReplacementChar, 1},
                    DecodeCase{"a stray continuation byte", "\x80", kReplacementChar, 1},
                    DecodeCase{"a broken third byte", "\xEA\xB0\x41", kReplacementChar, 1}));

TEST(Utf8, FirstInvalidNamesTheBrokenByte) {
    EXPECT_EQ(engine::FirstInvalidUtf8("고양이"), std::string::npos);
    EXPECT_EQ(engine::FirstInvalidUtf8("\xEF\xBF\xBD"), std::string::npos);
    // "고" fills bytes 0 to 2, so the stray byte is at 3. For a sequence cut short, as on the next
    // line, the answer is the offset of its lead byte.
    EXPECT_EQ(engine::FirstInvalidUtf8("고\x80양"), 3u);
    EXPECT_EQ(engine::FirstInvalidUtf8("ab\xEA\xB0"), 2u);
}

TEST(Utf8, ABrokenByteNeverSwallowsItsNeighbours) {
    EXPECT_EQ(engine::SplitUtf8("고양이"), (std::vector<std::string>{"고", "양", "이"}));
    // The literal is in two pieces because "b" is a hex digit and would otherwise be read as part
    // of the \xEA escape.
    EXPECT_EQ(engine::SplitUtf8("a\xEA"
                                "b"),
              (std::vector<std::string>{"a", "\xEA", "b"}));
    EXPECT_EQ(engine::Utf8CodePoints("a\x80가"),
              (std::vector<char32_t>{U'a', kReplacementChar, 0xAC00}));
}

}  // namespace
