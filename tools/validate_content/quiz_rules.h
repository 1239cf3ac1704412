// What a player going through all the stages would notice in the question table: the same
// question twice, a clue that spells out its own answer, a topic that keeps coming back, a stretch
// of stages no harder than the one before. Kept apart from the tool's main so the rules can be run
// on small tables in tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/csv_reader.h"
#include "engine/core/utf8.h"

namespace content {

// Reports one problem of a table: the file line of the row (the two head lines counted), the
// column, and what is wrong.
using Report = std::function<void(int line, const std::string& column, const std::string& message)>;

// File line of table row `r`.
inline int LineOf(size_t r) { return static_cast<int>(r) + 3; }

// The question kind the game gives a row: 1 four choices, 2 two choices, 0 a word puzzle.
int KindOf(const CsvRow& row);

// The code points of a UTF-8 text.
inline std::vector<char32_t> CodePoints(const std::string& text) {
    return engine::Utf8CodePoints(text);
}

// Every word-puzzle answer of the table with the line of its first row. Another table whose
// answers must stay apart from these (the daily puzzles) checks itself against this list.
std::map<std::string, int> WordPuzzleAnswers(const CsvTable& quiz);

// How much two question texts share, from 0 (nothing) to 1 (the same): the Dice coefficient of
// their pairs of neighbouring letters, spaces and punctuation left out.
double TextSimilarity(const std::string& a, const std::string& b);

// A word-puzzle answer used twice; two rows with the same answer that a player would take for one
// question (near-copy question and hint texts, or the same four choices under the same title).
void CheckRepeats(const CsvTable& quiz, const Report& report);

// A row whose question or hint holds its whole answer, or, for a word puzzle, more than half of
// its syllables in runs of two or more (the consonants then give the rest away).
void CheckOwnAnswer(const CsvTable& quiz, const Report& report);

// The side file of the quiz table (tools/validate_content/question_topics.csv): for each row, in
// the table's order, its file line, its answer (to keep the two files in step), its topic and the
// school level at which its fact or word is first met, 1 (before school) to 5 (high school on).
// Line for line, so a problem's line number is the same in both files.
// A row out of step, a missing topic or a level outside 1 to 5 is reported on the side file.
std::vector<int> CheckSideFile(const CsvTable& quiz, const CsvTable& side, const Report& report);

// The topics of a side-file row: a row about two things (a whale that is a mammal) names both,
// split by "/".
std::vector<std::string> Topics(const CsvRow& sideRow);

// A topic may come back five stages later at the earliest, so no stretch of play keeps returning
// to the same thing. Reported on the side file, at the later row.
constexpr int kTopicGap = 5;
void CheckTopics(const CsvTable& quiz, const CsvTable& side, const Report& report);

// How hard a row is: its school level, plus a tenth for every syllable a word puzzle has beyond
// two (more slots to fill from fewer consonant clues).
double Difficulty(const CsvRow& row, int level);

// The mean difficulty of each band of ten stages, from the first. `levels` is what CheckSideFile
// returned.
std::vector<double> BandDifficulty(const CsvTable& quiz, const std::vector<int>& levels);

// Each band must be harder than the one before it; reported at the first row of a band that is not.
void CheckBandsRise(const std::vector<double>& bands, const Report& report);

}  // namespace content
