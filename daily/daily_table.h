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
    int difficulty = 1;  // kEasy, kMiddling or kHard
};

// How hard a puzzle is: a child of eight knows it, an adult does, a well-read adult does.
inline constexpr int kEasy = 1, kMiddling = 2, kHard = 3;

// The shape of every day: two easy puzzles, two middling ones and a hard one, in that order.
inline constexpr std::array<int, kPuzzlesPerDay> kDayShape = {kEasy, kEasy, kMiddling, kMiddling,
                                                              kHard};

inline constexpr const char* kTableResource = "Data/daily";

// The rows of a read sheet as puzzles ("~" shown as "," in the texts, as in the quiz table).
// Throws CsvResourceError naming the file, line and column of a row without one of the five
// columns, with an answer the board cannot draw or a difficulty other than 1, 2 or 3, or a table
// too short to give a date its five.
std::vector<Puzzle> PuzzlesOf(const CsvSheet& sheet, const std::string& fileName);
std::vector<Puzzle> ReadPuzzles();

// The table is a list of days: rows 5k to 5k + 4 are the k-th day's five, in any order. A date
// plays day (its day number modulo the number of whole days), so every puzzle comes back exactly
// once a cycle of that many days and two dates of one cycle never share a puzzle; rows after the
// last whole day are never drawn. The five are given easiest first (the table's order among
// equals), and nothing but the date and the table decides them. The table holds at least one day
// (PuzzlesOf refuses a shorter one).
int DaysOf(const std::vector<Puzzle>& table);
std::array<int, kPuzzlesPerDay> RowsOfDay(const Date& date, const std::vector<Puzzle>& table);

}  // namespace daily
