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

// A row whose question or hint holds its whole answer, or, for a word puzzle, any run of two or
// more of its syllables (the consonants then give the rest away).
void CheckOwnAnswer(const CsvTable& quiz, const Report& report);

// Whether `text` holds `syllable` as a word of its own: alone, or followed only by a particle or a
// short ending ("밥을", "산에", "열고", "급히"). Inside a longer word ("기다란") it is no word.
bool HasSyllableWord(const std::string& text, char32_t syllable);

// A word puzzle of two or three syllables whose question or hint holds one of them as a word:
// 김밥 "김 위에 밥을", 등산 "산에 오르는".
void CheckSyllableGiveaways(const CsvTable& quiz, const Report& report);

// The answer of a row as another row's text may name it: a word of two or more letters with a
// Hangul syllable in it, or nothing (a "0" or "1", "7일" counts as a word).
std::u32string NameOf(const CsvRow& row);

// Whether the question or the hint of `row` names `answer` (spaces and punctuation left out).
bool Names(const CsvRow& row, const std::u32string& answer);

// A question or hint naming the answer of another row near it, so that one question answers or
// repeats the other: `near(a, b)` says which rows a player meets close together (the same day, a
// few stages apart). Reported at the row whose text names the other's answer.
void CheckEchoes(const CsvTable& table, const std::function<bool(size_t, size_t)>& near,
                 const Report& report);

// Rows of stages at most this many apart, which a player meets close together.
constexpr int kEchoStages = 5;
bool WithinEchoStages(size_t rowA, size_t rowB);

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
