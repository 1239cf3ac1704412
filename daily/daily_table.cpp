/*
 * Checks the daily table row by row and works out which five rows belong to a date. ReadPuzzles
 * loads the sheet and hands it to PuzzlesOf, whose vector keeps the sheet's row order; DaysOf and
 * RowsOfDay then work on positions in that vector. Since the position alone ties a row to its day,
 * inserting or removing a row shifts the puzzles of the days after it.
 */
#include "daily/daily_table.h"

#include <algorithm>

#include "data/globals.h"
#include "engine/core/utf8.h"

namespace daily {

namespace {

// U+AC00 to U+D7A3, the only characters the word board can draw tiles for.
bool IsHangulSyllable(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }

}  // namespace

// Either every row is accepted or the first bad one throws, so result index i is sheet row i.
// sheet.lines must run parallel to sheet.rows, as the messages take their line from it.
std::vector<Puzzle> PuzzlesOf(const CsvSheet& sheet, const std::string& fileName) {
    std::vector<Puzzle> out;
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        const CsvRow& row = sheet.rows[r];
        const std::string where = fileName + ":" + std::to_string(sheet.lines[r]) + ": ";
        // ParseSheet leaves out the columns a short row does not reach. Checking here reports the
        // file and line, where CellText would throw an out_of_range without them.
        for (const char* column : {"title", "quest", "answer", "adhint", "difficulty"})
            if (!row.count(column))
                throw CsvResourceError(where + "no value for column \"" + column + "\"");
        const std::string answer = CellText(row, "answer");
        const std::vector<char32_t> syllables = engine::Utf8CodePoints(answer);
        // Length is counted in code points, not bytes: a Hangul syllable takes three bytes in
        // UTF-8, so a seven-syllable word is 21 bytes long.
        const bool word = !syllables.empty() &&
                          syllables.size() <= static_cast<size_t>(Globals::MAX_WORD_SIZE) &&
                          std::all_of(syllables.begin(), syllables.end(), IsHangulSyllable);
        if (!word)
            throw CsvResourceError(where + "column \"answer\": \"" + answer +
                                   "\" is not a word of 1 to " +
                                   std::to_string(Globals::MAX_WORD_SIZE) + " Hangul syllables");
        // A row cut short ends in an empty difficulty.
        const std::string difficulty = CellText(row, "difficulty");
        if (difficulty.empty())
            throw CsvResourceError(where + "no value for column \"difficulty\"");
        if (difficulty != "1" && difficulty != "2" && difficulty != "3")
            throw CsvResourceError(where + "column \"difficulty\": \"" + difficulty +
                                   "\" is not 1 (easy), 2 (middling) or 3 (hard)");
        // The check above leaves a single digit, so subtracting '0' gives its value: "3" becomes
        // 3.
        out.push_back({CellText(row, "title"), Tilde(CellText(row, "quest")), answer,
                       Tilde(CellText(row, "adhint")), difficulty[0] - '0'});
    }
    if (out.size() < static_cast<size_t>(kPuzzlesPerDay))
        throw CsvResourceError(fileName + ": " + std::to_string(out.size()) +
                               " puzzles, a day needs " + std::to_string(kPuzzlesPerDay));
    return out;
}

std::vector<Puzzle> ReadPuzzles() {
    return PuzzlesOf(CSVReader::ReadSheet(kTableResource), std::string(kTableResource) + ".csv");
}

int DaysOf(const std::vector<Puzzle>& table) {
    // Division drops an incomplete last day: 23 rows make 4 days, and rows 20 to 22 are left out.
    return static_cast<int>(table.size() / kPuzzlesPerDay);
}

std::array<int, kPuzzlesPerDay> RowsOfDay(const Date& date, const std::vector<Puzzle>& table) {
    const long days = std::max(DaysOf(table), 1);
    // The remainder of a negative day number is negative in C++, so it is shifted up and reduced
    // again. With 4 days, day number 10 gives day 2 and rows 10 to 14, while -1 gives day 3 and
    // rows 15 to 19.
    const long day = (DayNumber(date) % days + days) % days;
    std::array<int, kPuzzlesPerDay> rows{};
    for (int k = 0; k < kPuzzlesPerDay; ++k)
        rows[static_cast<size_t>(k)] = static_cast<int>(day * kPuzzlesPerDay + k);
    // Sorts row indices, not puzzles, and stability keeps table order among equals. Rows 10 to 14
    // with difficulties 3, 1, 2, 1, 2 come out as 11, 13, 12, 14, 10.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return table[static_cast<size_t>(a)].difficulty < table[static_cast<size_t>(b)].difficulty;
    });
    return rows;
}

}  // namespace daily
