// The daily puzzles' rules on small tables: each rule meets a row that breaks it, and rows that
// only look alike pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/locale.h"
#include "tools/validate_content/daily_rules.h"

namespace {

// The locale is made on the first call and shared by all later ones, so each table in these tests
// is parsed under the same rules.
CsvTable Parse(const std::string& text) {
    static const auto locale = engine::MakeSystemLocale("ko_KR");
    return CSVReader::Parse(text, *locale);
}

CsvTable Daily(const std::string& rows) {
    return Parse("daily\ntitle,quest,answer,adhint\n" + rows);
}

// The stages' table: a word puzzle, and a four-choice question whose answer is a word too.
CsvTable Quiz() {
    return Parse(
        "quiz\ntitle,image,quest,answer,adhint,incorr1,incorr2,incorr3\n"
        "동물,,야옹 하고 우는 반려동물,고양이,수염이 길어요,,,\n"
        "나라,,수도가 도쿄인 나라는?,일본,섬나라예요,중국,태국,인도\n");
}

// A consonant table of `rows` rows, each column holding that many different syllables of its
// consonant (가 각 갂 ... for ㄱ).
CsvTable Hangul(int rows) {
    // `rows` must stay at or below 588, the number of syllables that share one first consonant; a
    // longer column would run into the next consonant's.
    std::string text = "hangul\n";
    for (int k = 0; k < 19; ++k) text += (k ? ",data" : "data") + std::to_string(k);
    for (int r = 0; r < rows; ++r) {
        text += "\n";
        for (int k = 0; k < 19; ++k) {
            // Unicode orders the syllables by first consonant in blocks of 588 (21 vowels times 28
            // endings). For k = 9 and r = 0 this gives 0xAC00 + 5292 = 0xC0AC, which is 사.
            const char32_t c = 0xAC00 + static_cast<char32_t>(k * 588 + r);
            text += k ? "," : "";
            // Hangul syllables all lie where UTF-8 takes three bytes, so no other length is
            // handled. 가, 0xAC00, becomes EA B0 80.
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return Parse(text + "\n");
}

// Keeps the problems in the order they are reported, each as "line:column: message"; the tests
// rely on that order when they read the first entries.
std::vector<std::string> Problems(const CsvTable& daily, int hangulRows = 30) {
    std::vector<std::string> out;
    content::CheckDailyTable(daily, Quiz(), Hangul(hangulRows),
                             [&](int line, const std::string& column, const std::string& m) {
                                 out.push_back(std::to_string(line) + ":" + column + ": " + m);
                             });
    return out;
}

// The rows' own problems; the table-wide ones (line 0) are the next test's.
std::vector<std::string> RowProblems(const CsvTable& daily, int hangulRows = 30) {
    std::vector<std::string> out;
    for (const std::string& p : Problems(daily, hangulRows))
        if (p.rfind("0:", 0) != 0) out.push_back(p);
    return out;
}

struct Case {
    const char* name;
    const char* rows;
    const char* problem;  // a part of the one expected line; empty when the rows are clean
    // Any value but 30 marks a case about the tile count, which is excused from the check for
    // exactly one problem.
    int hangulRows = 30;
};

TEST(DailyRules, EachRuleCatchesItsBreakAndLetsLookAlikesPass) {
    // Several cases come in pairs around a limit. One of the 2 syllables of 기차 in the clue passes,
    // while 2 of the 3 of 운동장 do not. Neither syllable of 식혜 is among the first 14 of its column,
    // so 14 rows leave 14 other tiles and pass, and 13 fail.
    const Case cases[] = {
        {"a clean puzzle", "음식,밥알이 동동 뜨는 달콤한 전통 음료,식혜,명절에 마시기도 해요.\n",
         ""},
        {"one syllable of the answer in its clue",
         "교통,철길 위를 달리는 기다란 탈것,기차,칙칙폭폭 소리를 흉내 내요\n", ""},
        {"a word of one syllable", "날씨,겨울에 하얗게 내리는 것,눈,뭉쳐서 던지며 놀아요\n",
         "3:answer: \"눈\" is not 2 to 4 syllables"},
        {"a word of five syllables", "음식,차갑고 달콤한 여름 간식,아이스크림,콘이나 컵에 담아요\n",
         "3:answer: \"아이스크림\" is not 2 to 4 syllables"},
        {"a letter that is no syllable", "생활,전기로 밥을 짓는 솥,IH솥,버튼만 누르면 돼요\n",
         "3:answer: \"IH솥\" holds a character that is not a Hangul syllable"},
        {"a word the stages ask", "동물,쥐를 잘 잡는 동물,고양이,발톱을 숨겨요\n",
         "3:answer: \"고양이\" is the answer of line 3 of the stages' table"},
        {"a choice answer of the stages",
         "나라,벚꽃과 초밥으로 이름난 이웃 나라,일본,섬이 많아요\n",
         "3:answer: \"일본\" is the answer of line 4 of the stages' table"},
        {"the same word on two days",
         "음식,밥알이 동동 뜨는 달콤한 전통 음료,식혜,명절에 마시기도 해요\n"
         "음식,엿기름으로 삭혀 만든 단 음료,식혜,찜질방에서 많이 마셔요\n",
         "4:answer: \"식혜\" is also the answer of the word puzzle on line 3"},
        {"a clue that holds its answer",
         "학교,학생이 뛰노는 학교의 운동장,운동장,체육 시간에 나가요\n",
         "3:quest: holds its own answer \"운동장\""},
        {"most of the word spelled by the clue",
         "학교,학생들이 운동하는 넓은 마당,운동장,체육 시간에 나가요\n",
         "3:quest: question and hint hold 2 of the 3 syllables of the answer \"운동장\""},
        {"a hint that does not speak politely",
         "과일,씨가 겉에 박힌 빨간 봄 과일,딸기,케이크 위에 올라간다.\n",
         "3:adhint: the hint does not end politely"},
        {"a row without its hint", "과일,씨가 겉에 박힌 빨간 봄 과일,딸기\n",
         "3:adhint: missing or empty"},
        {"fourteen other syllables of each consonant",
         "음식,밥알이 동동 뜨는 달콤한 전통 음료,식혜,명절에 마시기도 해요\n", "", 14},
        {"a consonant with too few tiles beside it",
         "음식,밥알이 동동 뜨는 달콤한 전통 음료,식혜,명절에 마시기도 해요\n",
         "3:answer: too few tiles of the same consonant for a syllable of \"식혜\"", 13},
    };
    for (const Case& c : cases) {
        const auto problems = RowProblems(Daily(c.rows), c.hangulRows);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty())
                << c.name << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        // This has to stop the test when nothing was reported, since problems[0] is read next.
        ASSERT_GE(problems.size(), 1u) << c.name;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
        // A consonant table too short fails every syllable it cannot fill; any other break is one
        // line.
        if (c.hangulRows == 30) {
            EXPECT_EQ(problems.size(), 1u) << c.name << ": " << problems.back();
        }
    }
}

TEST(DailyRules, TheTableGivesEveryDateOfAYearItsOwnFive) {
    std::string rows;
    for (int i = 0; i < 5; ++i)
        rows += "음식,밥알이 동동 뜨는 달콤한 전통 음료,식혜,명절에 마시기도 해요\n";
    const auto five = Problems(Daily(rows));
    // The problems of the whole table come before those of the rows, so the first two entries are
    // the ones to compare. The 1 in the second message is 5 / 5.
    ASSERT_GE(five.size(), 2u);
    EXPECT_EQ(five[0], "0:-: expected at least 366 puzzles, found 5");
    EXPECT_EQ(five[1], "0:-: a length that is a multiple of five gives only 1 different days");
    // Appends a copy of the first row, newline included. Six is no multiple of five, so the
    // complaint about different days must go while the one about the length stays.
    rows += rows.substr(0, rows.find('\n') + 1);
    const auto six = Problems(Daily(rows));
    ASSERT_GE(six.size(), 1u);
    EXPECT_EQ(six[0], "0:-: expected at least 366 puzzles, found 6");
    EXPECT_NE(six[1].rfind("0:", 0), 0u) << six[1];
}

}  // namespace
