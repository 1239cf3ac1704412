#include "tools/validate_content/daily_rules.h"

#include <map>
#include <string>

namespace content {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The hint speaks to the player politely, as the stages' hints do: it ends in ~요.
bool Polite(std::string text) {
    while (!text.empty() && std::string(".!? ").find(text.back()) != std::string::npos)
        text.pop_back();
    const std::string yo = "요";
    return text.size() >= yo.size() && text.compare(text.size() - yo.size(), yo.size(), yo) == 0;
}

}  // namespace

void CheckDailyTable(const CsvTable& daily, const CsvTable& quiz, const CsvTable& hangul,
                     const Report& report) {
    if (daily.size() < kDailyPuzzles)
        report(0, "-",
               "expected at least " + std::to_string(kDailyPuzzles) + " puzzles, found " +
                   std::to_string(daily.size()));
    if (daily.size() % 5 == 0)
        report(0, "-",
               "a length that is a multiple of five gives only " +
                   std::to_string(daily.size() / 5) + " different days");
    // Any answer of the stages, a choice's as well as a word's: a daily puzzle should be new.
    std::map<std::string, int> stageAnswers;
    for (size_t r = 0; r < quiz.size(); ++r)
        if (quiz[r].count("answer")) stageAnswers.emplace(CellText(quiz[r], "answer"), LineOf(r));

    // Every row in the stages' form of a word puzzle, for the stages' own rules (a missing cell
    // read as empty), so that their lines are this table's.
    CsvTable asPuzzles;
    for (size_t r = 0; r < daily.size(); ++r) {
        const int line = LineOf(r);
        const CsvRow& q = daily[r];
        CsvRow& row = asPuzzles.emplace_back(q);
        for (const char* c : {"image", "incorr1", "incorr2", "incorr3"}) row[c] = std::string();
        bool complete = true;
        for (const char* c : {"title", "quest", "answer", "adhint"})
            if (!q.count(c) || CellText(q, c).empty()) {
                report(line, c, "missing or empty");
                row[c] = std::string();
                complete = false;
            }
        if (!complete) continue;

        const std::string answer = CellText(q, "answer"), hint = CellText(q, "adhint");
        const std::vector<char32_t> syllables = CodePoints(answer);
        if (syllables.size() < 2 || syllables.size() > 4)
            report(line, "answer", Quoted(answer) + " is not 2 to 4 syllables");
        for (char32_t c : syllables) {
            if (c < 0xAC00 || c > 0xD7A3) {
                report(line, "answer",
                       Quoted(answer) + " holds a character that is not a Hangul syllable");
                break;
            }
            // The board draws fourteen other syllables of the same initial consonant from its
            // column.
            const std::string column = "data" + std::to_string((c - 0xAC00) / 588);
            int others = 0;
            for (size_t h = 0; h < hangul.size() && h < 30; ++h)
                if (hangul[h].count(column) &&
                    CodePoints(CellText(hangul[h], column)) != std::vector<char32_t>{c})
                    ++others;
            if (others < 14)
                report(line, "answer",
                       "too few tiles of the same consonant for a syllable of " + Quoted(answer));
        }
        if (auto stage = stageAnswers.find(answer); stage != stageAnswers.end())
            report(line, "answer",
                   Quoted(answer) + " is the answer of line " + std::to_string(stage->second) +
                       " of the stages' table");
        if (!Polite(hint)) report(line, "adhint", "the hint does not end politely (~요)");
    }
    // A repeated answer, and a clue or hint that spells the answer out, as in the stages' table.
    CheckRepeats(asPuzzles, report);
    CheckOwnAnswer(asPuzzles, report);
}

}  // namespace content
