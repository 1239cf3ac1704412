// Breaking a text into lines as both painting backends do.
#include "engine/present/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextLayout, BreaksAtSpacesAndNeverInsideAWord) {
    // One unit per character, so widths read as counts of syllables.
    auto width = [](const std::string& s) {
        int n = 0;
        for (unsigned char c : s)
            if ((c & 0xC0) != 0x80) ++n;
        return n;
    };
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"가나 다라 마바", 5, {"가나 다라", "마바"}},
        {"가나 다라 마바", 4, {"가나", "다라", "마바"}},
        {"abc def", 7, {"abc def"}},
        // A word wider than the line keeps a line of its own, whole.
        {"가나다라마바사", 3, {"가나다라마바사"}},
        {"가 나다라마바 사", 3, {"가", "나다라마바", "사"}},
        {"100", 2, {"100"}},
        {"가나\n다라 마바", 0, {"가나", "다라 마바"}},
        {"가나\n\n다라", 9, {"가나", "", "다라"}},
        {"가나 다라", 0, {"가나 다라"}},
        {"", 5, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::BreakLines(c.text, c.width, width), c.lines) << c.text;
}

}  // namespace
