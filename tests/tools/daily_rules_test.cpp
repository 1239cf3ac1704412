// The daily puzzles' rules on small tables: each rule meets a row that breaks it, and rows that
// only look alike pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/locale.h"
#include "tools/validate_content/daily_rules.h"

namespace {

CsvTable Parse(const std::string& text) {
    static const auto locale = engine::MakeSystemLocale("ko_KR");
    return CSVReader::Parse(text, *locale);
}

CsvTable Daily(const std::string& rows) {
    return Parse("daily\ntitle,quest,answer,adhint,difficulty\n" + rows);
}

// The stages' table: a word puzzle, a four-choice question whose answer is a word too, and a
// statement about a word.
CsvTable Quiz() {
    return Parse(
        "quiz\ntitle,image,quest,answer,adhint,incorr1,incorr2,incorr3\n"
        "동물,,야옹 하고 우는 반려동물,고양이,수염이 길어요,,,\n"
        "나라,,수도가 도쿄인 나라는?,일본,섬나라예요,중국,태국,인도\n"
        "동물,,펭귄은 날지 못하는 새이다.,0,날개로 물속을 헤엄쳐요,,,\n");
}

// A consonant table of `rows` rows, each column holding that many different syllables of its
// consonant (가 각 갂 ... for ㄱ).
CsvTable Hangul(int rows) {
    std::string text = "hangul\n";
    for (int k = 0; k < 19; ++k) text += (k ? ",data" : "data") + std::to_string(k);
    for (int r = 0; r < rows; ++r) {
        text += "\n";
        for (int k = 0; k < 19; ++k) {
            // Unicode lays the syllables out by initial consonant, 19 blocks of 21 vowels times 28
            // finals, that is 588 each, so `k * 588` leads to the column's first syllable. `rows`
            // must not exceed 588, or a column runs into the next consonant.
            const char32_t c = 0xAC00 + static_cast<char32_t>(k * 588 + r);
            text += k ? "," : "";
            // UTF-8 in three bytes, which fits because all these code points lie between U+0800
            // and U+FFFF. U+AC00 gives EA B0 80.
            text += static_cast<char>(0xE0 | (c >> 12));
            text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return Parse(text + "\n");
}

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
    // How many syllables each consonant's column holds; the two cases about the supply of tiles
    // lower it to 14 and 13.
    int hangulRows = 30;
};

TEST(DailyRules, EachRuleCatchesItsBreakAndLetsLookAlikesPass) {
    // The tile cases use 식혜, whose syllables are not among the first 14 of their columns, as those
    // all have the vowel ㅏ. Each row therefore counts as another syllable: 14 rows suffice and 13
    // do not.
    const Case cases[] = {
        {"a clean puzzle", "음식,밥알이 동동 뜨는 달콤한 전통 음료,식혜,명절에 마시기도 해요.,1\n",
         ""},
        {"one syllable of the answer inside a word of its clue",
         "생활,철길 위를 달리는 기다란 탈것,기차,칙칙폭폭 소리를 흉내 내요,1\n", ""},
        {"a word of one syllable", "자연,겨울에 하얗게 내리는 것,눈,뭉쳐서 던지며 놀아요,1\n",
         "3:answer: \"눈\" is not 2 to 4 syllables"},
        {"a word of five syllables",
         "음식,차갑고 달콤한 여름 간식,아이스크림,콘이나 컵에 담아요,1\n",
         "3:answer: \"아이스크림\" is not 2 to 4 syllables"},
        {"a letter that is no syllable",
         "생활,전기로 밥을 짓는 주방 기구,IH솥,버튼만 누르면 돼요,1\n",
         "3:answer: \"IH솥\" holds a character that is not a Hangul syllable"},
        {"a word the stages ask", "동물,쥐를 잘 잡는 동물,고양이,발톱을 숨겨요,1\n",
         "3:answer: \"고양이\" is the answer of line 3 of the stages' table"},
        {"a choice answer of the stages",
         "지리,벚꽃과 초밥으로 이름난 이웃 나라,일본,섬이 많아요,1\n",
         "3:answer: \"일본\" is the answer of line 4 of the stages' table"},
        {"a stage's statement told again",
         "동물,날지 못하지만 물속을 잘 헤엄치는 남극의 새,펭귄,뒤뚱뒤뚱 걸어요,1\n",
         "3:quest: tells what line 5 of the stages' table (\"0\") tells about \"펭귄\""},
        {"a stage's word told again",
         "동물,수염이 길고 고양이를 닮아 산에 사는 들짐승,살쾡이,야옹 하고 우는 소리도 "
         "비슷해요,1\n",
         "3:quest: tells what line 3 of the stages' table (\"고양이\") tells about \"고양이\""},
        {"a stage's word named in passing",
         "동물,고양이가 쫓아다니는 작은 동물,생쥐,구멍 속에 숨어 살아요,1\n", ""},
        {"the same word on two days",
         "음식,밥알이 동동 뜨는 달콤한 전통 음료,식혜,명절에 마시기도 해요,1\n"
         "음식,엿기름으로 삭혀 만든 단 음료,식혜,찜질방에서 많이 마셔요,1\n",
         "4:answer: \"식혜\" is also the answer of the word puzzle on line 3"},
        {"a clue that holds its answer",
         "생활,학생이 뛰노는 학교의 운동장,운동장,체육 시간에 나가요,1\n",
         "3:quest: holds its own answer \"운동장\""},
        {"two syllables of the word in a row",
         "생활,학생들이 운동하는 넓은 마당,운동장,체육 시간에 나가요,1\n",
         "3:quest: question and hint spell 2 of the 3 syllables of the answer \"운동장\" in a row"},
        {"half of a four-syllable word", "과학,머리에 난 털,머리카락,미용실에서 잘라요,1\n",
         "3:quest: question and hint spell 2 of the 4 syllables of the answer \"머리카락\" in a "
         "row"},
        {"one syllable of a two-syllable word as a word",
         "음식,김 위에 밥과 재료를 올려 둥글게 말아 썬 음식,김밥,소풍 도시락으로 인기가 "
         "많아요,1\n",
         "3:quest: holds \"김\" of the answer \"김밥\" as a word"},
        {"a hint that does not speak politely",
         "식물,씨가 겉에 박힌 빨간 봄 과일,딸기,케이크 위에 올라간다.,1\n",
         "3:adhint: the hint does not end politely"},
        {"a row without its hint", "식물,씨가 겉에 박힌 빨간 봄 과일,딸기,,1\n",
         "3:adhint: missing or empty"},
        {"a row without its difficulty", "식물,씨가 겉에 박힌 빨간 봄 과일,딸기,씨가 많아요\n",
         "3:difficulty: missing or empty"},
        {"a difficulty past hard", "식물,씨가 겉에 박힌 빨간 봄 과일,딸기,씨가 많아요,4\n",
         "3:difficulty: \"4\" is not 1, 2 or 3"},
        {"a topic of its own", "교통,철길 위를 달리는 기다란 탈것,기차,칙칙폭폭 소리를 내요,1\n",
         "3:title: \"교통\" is not one of the daily topics"},
        {"a word that is not the dictionary's",
         "생활,젖은 머리를 뜨거운 바람으로 말리는 전기 기구,드라이기,욕실 거울 옆에 걸어 "
         "두어요,1\n",
         "3:answer: \"드라이기\" is not the dictionary's word; use \"드라이어\""},
        {"fourteen other syllables of each consonant",
         "음식,밥알이 동동 뜨는 달콤한 전통 음료,식혜,명절에 마시기도 해요,1\n", "", 14},
        {"a consonant with too few tiles beside it",
         "음식,밥알이 동동 뜨는 달콤한 전통 음료,식혜,명절에 마시기도 해요,1\n",
         "3:answer: too few tiles of the same consonant for a syllable of \"식혜\"", 13},
    };
    for (const Case& c : cases) {
        const auto problems = RowProblems(Daily(c.rows), c.hangulRows);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty())
                << c.name << ": " << (problems.empty() ? "" : problems[0]);
            continue;
        }
        // Neither 식 nor 혜 can be filled from 13 rows, so more than one report is allowed here, and
        // the first is the one compared.
        ASSERT_GE(problems.size(), 1u) << c.name;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
        // A consonant table too short fails every syllable it cannot fill; any other break is one
        // line.
        if (c.hangulRows == 30) {
            EXPECT_EQ(problems.size(), 1u) << c.name << ": " << problems.back();
        }
    }
}

TEST(DailyRules, EveryDayHasItsShapeAndNoPuzzleOfADayNamesAnother) {
    const std::string day1 =
        "생활,교실 앞에 걸려 있어 선생님이 글씨를 쓰는 곳,칠판,초록색이 많아요,1\n"
        "생활,칠판에 글씨를 쓰는 하얀 막대,분필,쓰고 나면 손에 가루가 묻어요,1\n"
        "동물,목이 아주 길어 높은 나뭇잎을 먹는 동물,기린,아프리카 초원에 살아요,2\n"
        "식물,가을에 노랗게 물드는 부채꼴 잎의 나무,은행,열매에서 고약한 냄새가 나요,2\n"
        "역사,고려를 무너뜨리고 조선을 세운 왕,이성계,위화도에서 군대를 돌렸어요,3\n";
    // Another day may name the first day's words; its shape is wrong.
    const std::string day2 =
        "동물,등에 혹이 있어 사막을 잘 걷는 동물,낙타,기린보다 목은 짧아요,1\n"
        "스포츠,공을 발로 차서 골대에 넣는 경기,축구,한 팀은 열한 명이에요,1\n"
        "식물,이른 봄 노랗게 피어 봄을 알리는 꽃나무,개나리,울타리에 줄지어 심어요,2\n"
        "생활,물건값을 치르고 거슬러 받는 돈,거스름돈,가게에서 계산할 때 받아요,3\n"
        "역사,한글을 만든 조선의 임금,세종대왕,백성을 위해 훈민정음을 펴냈어요,3\n";
    // An eleventh row, which opens a third day without filling it.
    const std::string tail = "음식,밥알이 동동 뜨는 달콤한 전통 음료,식혜,명절에 마시기도 해요,1\n";
    std::vector<std::string> problems = Problems(Daily(day1 + day2 + tail));
    // Sorted as text, so the comparison does not depend on the order in which the rules run.
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems,
              (std::vector<std::string>{
                  "0:-: expected at least 1825 puzzles (365 days before one comes back), found 11",
                  "0:-: the last 1 rows make no whole day and are never drawn",
                  "4:quest: names \"칠판\", the answer of line 3",
                  "8:difficulty: day 2 (lines 8 to 12) has 2 easy, 1 middling and 2 hard; a day "
                  "takes 2, 2 and 1",
              }));
}

}  // namespace
