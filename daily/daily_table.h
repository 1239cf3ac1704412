// The daily puzzles (Data/daily): initial-consonant words with a clue and a hint, read by the
// game's table reader, and the five of each date.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "daily/calendar.h"
#include "daily/daily_record.h"
#include "data/csv_reader.h"

namespace daily {

struct Puzzle {
    std::string title;   // the topic, as in the quiz table
    std::string quest;   // the clue
    std::string answer;  // 2 to 4 Hangul syllables
    std::string adhint;  // the hint a video reveals
};

inline constexpr const char* kTableResource = "Data/daily";

// The rows of a read sheet as puzzles ("~" shown as "," in the texts, as in the quiz table).
// Throws CsvResourceError naming the file and line of a row without one of the four columns, or
// a table too short to give a date its five.
std::vector<Puzzle> PuzzlesOf(const CsvSheet& sheet, const std::string& fileName);
std::vector<Puzzle> ReadPuzzles();

// The table rows of a date. Day n starts at row 5n modulo the table's length and takes five rows
// in a row: with a length that is not a multiple of five every date of a whole cycle (as many days
// as the table has rows) starts somewhere else, so no two dates of a year share their five, and a
// puzzle comes back only after a fifth of the cycle. The same for every player on the same date.
std::array<int, kPuzzlesPerDay> RowsOfDay(const Date& date, int tableSize);

}  // namespace daily
