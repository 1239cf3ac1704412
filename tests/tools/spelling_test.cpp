// The spell-check of answers: hunspell's Korean dictionary as installed, and the hand-kept list of
// words it does not know, on small tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/locale.h"
#include "tools/validate_content/spelling.h"

namespace {

// Keeps each problem as one "line:column: message" string, in the order reported. The callback
// from report() captures this object's address, so the object must stay in place and outlive the
// callback.
struct Collected {
    std::vector<std::string> lines;
    content::Report report() {
        return [this](int line, const std::string& column, const std::string& message) {
            lines.push_back(std::to_string(line) + ":" + column + ": " + message);
        };
    }
};

CsvTable List(const std::string& rows) {
    static const auto locale = engine::MakeSystemLocale("ko_KR");
    return CSVReader::Parse("allow\nword,reason\n" + rows, *locale);
}

TEST(Spelling, TheKoreanDictionaryKnowsWordsAndNotAProverbWrittenTogether) {
    std::string error;
    const auto unknown =
        content::UnknownWords({"사과", "가는날이장날", "드라이어", "자격루"}, &error);
    // A failed lookup ends the test here with its reason, before the result is dereferenced below.
    ASSERT_TRUE(unknown) << error;
    EXPECT_EQ(*unknown, (std::set<std::string>{"가는날이장날", "자격루"}));
}

TEST(Spelling, AWordTheDictionaryDoesNotKnowNeedsAListedReason) {
    Collected list;
    const auto allowed = content::AllowedWords(List("자격루,조선 세종 때의 물시계 이름\n"
                                                    "가는날이장날,\n"
                                                    "자격루,물시계\n"),
                                               list.report());
    EXPECT_EQ(list.lines, (std::vector<std::string>{
                              "4:reason: \"가는날이장날\" is listed without a reason",
                              "5:word: \"자격루\" is listed twice",
                          }));

    Collected table;
    const std::set<std::string> unknown = {"자격루", "가는날이장날", "트빌리시"};
    // The number beside each word is the line to report. 사과 is not in the unknown set and 자격루 is
    // on the list, so only 트빌리시 is left.
    content::CheckSpelling({{"사과", 3}, {"자격루", 4}, {"트빌리시", 5}}, unknown, allowed,
                           table.report());
    EXPECT_EQ(table.lines,
              std::vector<std::string>{
                  "5:answer: \"트빌리시\" is not in the Korean dictionary; fix it, or list it with "
                  "a reason in spelling_allow.csv"});

    // A listed word that no answer uses, or that the dictionary knows, is taken off the list.
    Collected stale;
    // 편경 is neither used nor in the unknown set, yet one line is expected for it, the one about no
    // answer using it.
    content::CheckAllowListUsed({{"자격루", "물시계"}, {"사과", "과일"}, {"편경", "악기"}},
                                {"자격루", "사과"}, unknown, stale.report());
    EXPECT_EQ(stale.lines, (std::vector<std::string>{
                               "0:word: \"사과\" is listed but the dictionary knows it",
                               "0:word: \"편경\" is listed but no answer uses it",
                           }));
}

}  // namespace
