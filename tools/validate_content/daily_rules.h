// The daily puzzles' table (Data/daily.csv): a year of days, each of two easy, two middling and one
// hard puzzle, that never echo one another within a day; words of 2 to 4 syllables that the stages
// never ask, with no fact of a stage asked again; every syllable drawable on the word board, polite
// hints, and the stages' own rules on repeats and on clues that give the answer away.
#pragma once

#include <array>
#include <string>

#include "data/csv_reader.h"
#include "tools/validate_content/quiz_rules.h"

namespace content {

// Puzzles a day, and days the table must fill before any puzzle comes back.
inline constexpr size_t kPuzzlesPerDay = 5;
inline constexpr size_t kDaysBeforeARepeat = 365;

// The topics a daily puzzle may have (its title).
inline constexpr std::array<const char*, 14> kDailyTopics = {
    "역사",     "과학", "자연", "동물",   "식물", "지리", "속담",
    "사자성어", "문화", "예술", "스포츠", "음식", "생활", "직업"};

// Words that are not the dictionary's form (a brand or a colloquial form), with the word to use.
struct NonStandardWord {
    const char* word;
    const char* standard;
};
inline constexpr std::array<NonStandardWord, 3> kNonStandardWords = {{
    {"드라이기", "드라이어"},
    {"호치키스", "스테이플러"},
    {"믹서기", "믹서"},
}};

// Reports every problem of `daily` (line 0 for the table as a whole), against the stages' table
// `quiz` and the consonant table `hangul` the tiles are drawn from.
void CheckDailyTable(const CsvTable& daily, const CsvTable& quiz, const CsvTable& hangul,
                     const Report& report);

// Rows 5k to 5k + 4 are one day: two of difficulty 1, two of 2 and one of 3. Reported at the day's
// first line; rows after the last whole day, which no date draws, at line 0.
void CheckDays(const CsvTable& daily, const Report& report);

// A daily puzzle that asks again what a stage asks: its answer named in a stage's question or hint,
// or a stage word puzzle's answer named in its clue or hint, and the two rows' texts (both answers
// left out) at least kSameFact alike (펭귄 "날지 못하지만 헤엄을 잘 치는" against "펭귄은 날지
// 못하는 새이다"). Measured on the tables: rows telling one fact twice scored 0.10 to 0.32 (치약
// against 칫솔's hint 0.29, 펭귄 0.21, 오징어's legs 0.13, 거북이 and 토끼's race 0.10); a word
// only mentioned in the other row's text mostly below 0.10 (커피 in a flag's hint 0.09).
inline constexpr double kSameFact = 0.10;
void CheckStageFacts(const CsvTable& daily, const CsvTable& quiz, const Report& report);

}  // namespace content
