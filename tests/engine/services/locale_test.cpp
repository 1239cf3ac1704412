// The desktop locale: which names the command line's --locale takes.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/locale.h"

namespace {

// A name is known when the system has data for its language, whatever the country.
TEST(SystemLocale, KnowsANameByItsLanguage) {
    struct Case {
        const char* name;
        bool known;
    };
    const Case cases[] = {
        {"ko_KR", true},  {"en_US", true}, {"zh_Hant_TW", true},
        {"ko_XX", true},                 // a country the data does not name
        {"kor_KR", true},                // the three-letter code of the same language
        {"xx_YY", false}, {"k", false},  // only the start of a language's code
        {"root", false},  {"", false},     {"abcdefghijklmnopqrstuvwxyz", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::KnownLocale(c.name), c.known) << c.name;
}

}  // namespace
