// What the engine log keeps and prints is text: bytes that are not UTF-8 arrive spelled out.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/log.h"

namespace {

// Each case runs twice: through EscapeInvalidUtf8 itself, then through a fresh Log, whose stored
// line must match the same expected text. Every byte of an invalid sequence becomes its own
// escape, a backslash, x and two upper-case hex digits, while valid sequences keep their bytes.
TEST(Log, BytesThatAreNotUtf8AreEscapedAndTextPassesUnchanged) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    // The character cut before text is split into two literals because a hex escape swallows every
    // hex digit that follows: the a would join \xB4.
    const Case cases[] = {
        {"plain text", "save file mySave.dat", "save file mySave.dat"},
        {"Hangul", "초성 퀴즈", "초성 퀴즈"},
        {"a four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"the highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"a UTF-16 byte-order mark", "read: '\xFF\xFE{'", "read: '\\xFF\\xFE{'"},
        {"a stray continuation byte", "a\x80z", "a\\x80z"},
        {"a character cut at the end", "\xEC\xB4", "\\xEC\\xB4"},
        {"a character cut before text",
         "\xEC\xB4"
         "a",
         "\\xEC\\xB4a"},
        {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"an overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"an EUC-KR word beside UTF-8", "\xB0\xF1 골드", "\\xB0\\xF1 골드"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(engine::EscapeInvalidUtf8(c.in), c.out);
        engine::Log log;
        log.SetEcho(false);
        log.Write(c.in);
        // Asserted, not expected, so that Lines()[0] is never read from an empty list.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], c.out);
    }
}

}  // namespace
