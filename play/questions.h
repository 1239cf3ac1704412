// How a row of the question table becomes a question: its kind, its texts and choices, the order
// the four choices are shown in, and the fifteen tiles offered for one syllable of a word. Plain
// functions of a row, a table and the run's generator, so each rule holds without a scene.
#pragma once

#include <string>
#include <vector>

#include "data/csv_reader.h"
#include "data/globals.h"
#include "engine/services/random.h"

// The three kinds of question; the values are those `StageQuizData::Type` holds.
enum class QuestionKind { WordPuzzle = 0, FourChoices = 1, TwoChoices = 2 };

// A row with a first wrong choice is a four-choice question (even when its answer is 0 or 1); one
// whose answer is exactly "0" or "1" a two-choice question; any other a word puzzle.
QuestionKind KindOfRow(const CsvRow& row);
inline QuestionKind KindOf(const StageQuizData& question) {
    return static_cast<QuestionKind>(question.Type);
}

// The question of a row: its kind, its texts (a '~' in them reads as a comma), and its four choice
// labels, the right one first.
StageQuizData QuestionFromRow(const CsvRow& row);

struct ShuffledChoices {
    std::vector<std::string> labels;  // "1. ..." to "4. ...", in the order shown
    int answerNo = -1;                // the position of the right one
};
// The four choices in a drawn order; `choices` holds the right one first.
ShuffledChoices ShuffleChoices(const std::vector<std::string>& choices, engine::Random& random);

struct TileDraw {
    std::vector<std::string> labels;  // fifteen syllables in sorted order, `syllable` among them
    bool toppedUp = false;            // its consonant's column had too few others
};
// The tiles for one syllable of a word: the syllable itself among fourteen others of the same
// initial consonant, drawn from `hangul` (the consonant table). A column with fewer than fourteen
// others is topped up from the other consonants' cells, so the draw always ends.
TileDraw DrawTiles(const std::string& syllable, const CsvTable& hangul, engine::Random& random);
