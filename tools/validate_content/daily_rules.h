// The daily puzzles' table (Data/daily.csv): a year of dates without a repeated five, everyday
// words of 2 to 4 syllables that the stages never ask, every syllable drawable on the word board,
// polite hints, and the stages' own rules on repeats and on clues that give the answer away.
#pragma once

#include "data/csv_reader.h"
#include "tools/validate_content/quiz_rules.h"

namespace content {

// At least this many puzzles: every date of a leap year starts its five on a row of its own.
inline constexpr size_t kDailyPuzzles = 366;

// Reports every problem of `daily` (line 0 for the table as a whole), against the stages' table
// `quiz` and the consonant table `hangul` the tiles are drawn from.
void CheckDailyTable(const CsvTable& daily, const CsvTable& quiz, const CsvTable& hangul,
                     const Report& report);

}  // namespace content
