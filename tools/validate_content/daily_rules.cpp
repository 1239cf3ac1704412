/*
 * Checks the table of daily puzzles against the stages' quiz table and the consonant table,
 * handing each problem to a callback instead of stopping at it. CheckDailyTable first judges each
 * row alone, copying it into a second table shaped like the stages' word puzzles. The shared rules
 * of the quiz table then run over that copy, row for row, so the line numbers they give fit the
 * daily table. CheckDays counts the difficulties of each block of five rows, and CheckStageFacts
 * looks for a stage row that tells the same fact in similar words.
 */
#include "tools/validate_content/daily_rules.h"

#include <algorithm>
#include <map>
#include <string>

namespace content {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// `text` with every `word` in it blanked out.
std::string Without(std::string text, const std::string& word) {
    // An empty word matches at every position, so without this return the loop would insert spaces
    // without end.
    if (word.empty()) return text;
    // The search goes on one byte past the match, which is just behind the space that replaced it.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        text.replace(at, word.size(), " ");
    return text;
}

// The hint speaks to the player politely, as the stages' hints do: it ends in ~요.
bool Polite(std::string text) {
    // Closing marks and spaces are dropped first, so "있어요!" passes as "있어요" does. A text of
    // nothing but marks ends up empty and is not polite.
    while (!text.empty() && std::string(".!? ").find(text.back()) != std::string::npos)
        text.pop_back();
    const std::string yo = "요";
    return text.size() >= yo.size() && text.compare(text.size() - yo.size(), yo.size(), yo) == 0;
}

}  // namespace

void CheckDailyTable(const CsvTable& daily, const CsvTable& quiz, const CsvTable& hangul,
                     const Report& report) {
    // The minimum is 5 * 365 = 1825 rows. A shorter table gets this line, and its rows are still
    // checked.
    if (daily.size() < kPuzzlesPerDay * kDaysBeforeARepeat)
        report(0, "-",
               "expected at least " + std::to_string(kPuzzlesPerDay * kDaysBeforeARepeat) +
                   " puzzles (" + std::to_string(kDaysBeforeARepeat) +
                   " days before one comes back), found " + std::to_string(daily.size()));
    // Any answer of the stages, a choice's as well as a word's: a daily puzzle should be new.
    std::map<std::string, int> stageAnswers;
    // emplace keeps the first line for an answer that several stage rows share, so that is the
    // line named below.
    for (size_t r = 0; r < quiz.size(); ++r)
        if (quiz[r].count("answer")) stageAnswers.emplace(CellText(quiz[r], "answer"), LineOf(r));

    // Every row in the stages' form of a word puzzle, for the stages' own rules (a missing cell
    // read as empty), so that their lines are this table's.
    CsvTable asPuzzles;
    for (size_t r = 0; r < daily.size(); ++r) {
        const int line = LineOf(r);
        const CsvRow& q = daily[r];
        // One copy is added for each daily row, before any check can skip the row, so index r
        // means the same row in both tables.
        CsvRow& row = asPuzzles.emplace_back(q);
        // With incorr1 empty, KindOf takes the copy for a word puzzle unless its answer is "0" or
        // "1".
        for (const char* c : {"image", "incorr1", "incorr2", "incorr3"}) row[c] = std::string();
        bool complete = true;
        for (const char* c : {"title", "quest", "answer", "adhint", "difficulty"})
            if (!q.count(c) || CellText(q, c).empty()) {
                report(line, c, "missing or empty");
                row[c] = std::string();
                complete = false;
            }
        // The checks below need every cell filled. The incomplete row still stays in asPuzzles for
        // the checks over the whole table.
        if (!complete) continue;

        const std::string answer = CellText(q, "answer"), hint = CellText(q, "adhint");
        // Length is counted in code points, because a Hangul syllable takes three bytes in UTF-8.
        const std::vector<char32_t> syllables = CodePoints(answer);
        if (syllables.size() < 2 || syllables.size() > 4)
            report(line, "answer", Quoted(answer) + " is not 2 to 4 syllables");
        for (char32_t c : syllables) {
            // U+AC00 to U+D7A3 is the block of composed Hangul syllables. The column number below
            // is only meaningful inside it, and the break leaves one such line for the row.
            if (c < 0xAC00 || c > 0xD7A3) {
                report(line, "answer",
                       Quoted(answer) + " holds a character that is not a Hangul syllable");
                break;
            }
            // The board draws fourteen other syllables of the same initial consonant from its
            // column.
            const std::string column = "data" + std::to_string((c - 0xAC00) / 588);
            int others = 0;
            // Only the first 30 rows of the column are looked at, and a cell holding the wanted
            // syllable itself does not count.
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
        const std::string title = CellText(q, "title");
        if (std::find(kDailyTopics.begin(), kDailyTopics.end(), title) == kDailyTopics.end())
            report(line, "title", Quoted(title) + " is not one of the daily topics");
        const std::string difficulty = CellText(q, "difficulty");
        if (difficulty != "1" && difficulty != "2" && difficulty != "3")
            report(line, "difficulty", Quoted(difficulty) + " is not 1, 2 or 3");
        // The words are searched as substrings, so one is also found with a particle attached or
        // inside a longer word.
        for (const NonStandardWord& w : kNonStandardWords)
            for (const char* c : {"quest", "answer", "adhint"})
                if (CellText(q, c).find(w.word) != std::string::npos)
                    report(line, c,
                           Quoted(w.word) + " is not the dictionary's word; use " +
                               Quoted(w.standard));
    }
    // A repeated answer, and a clue or hint that spells the answer out, as in the stages' table.
    CheckRepeats(asPuzzles, report);
    CheckOwnAnswer(asPuzzles, report);
    CheckSyllableGiveaways(asPuzzles, report);
    CheckDays(daily, report);
    // Two rows are near when they fall in the same block of five: rows 0 and 4 share a day, while
    // the neighbours 4 and 5 do not.
    CheckEchoes(
        asPuzzles, [](size_t a, size_t b) { return a / kPuzzlesPerDay == b / kPuzzlesPerDay; },
        report);
    CheckStageFacts(asPuzzles, quiz, report);
}

void CheckDays(const CsvTable& daily, const Report& report) {
    const size_t days = daily.size() / kPuzzlesPerDay;
    if (daily.size() % kPuzzlesPerDay != 0)
        report(0, "-",
               "the last " + std::to_string(daily.size() % kPuzzlesPerDay) +
                   " rows make no whole day and are never drawn");
    for (size_t d = 0; d < days; ++d) {
        // Slots 1 to 3 count the difficulties, and slot 0 takes missing or other values. Since a
        // day has five rows, one row in slot 0 is enough to keep it from reaching 2, 2 and 1.
        int count[4] = {0, 0, 0, 0};
        for (size_t r = d * kPuzzlesPerDay; r < (d + 1) * kPuzzlesPerDay; ++r) {
            const std::string level =
                daily[r].count("difficulty") ? CellText(daily[r], "difficulty") : std::string();
            ++count[level == "1" ? 1 : level == "2" ? 2 : level == "3" ? 3 : 0];
        }
        if (count[1] == 2 && count[2] == 2 && count[3] == 1) continue;
        report(LineOf(d * kPuzzlesPerDay), "difficulty",
               "day " + std::to_string(d + 1) + " (lines " +
                   std::to_string(LineOf(d * kPuzzlesPerDay)) + " to " +
                   std::to_string(LineOf(d * kPuzzlesPerDay + kPuzzlesPerDay - 1)) + ") has " +
                   std::to_string(count[1]) + " easy, " + std::to_string(count[2]) +
                   " middling and " + std::to_string(count[3]) + " hard; a day takes 2, 2 and 1");
    }
}

// Each daily row is held against the stage rows in order. A pair is compared only if one row names
// the other's answer, and the first pair alike enough is reported.
void CheckStageFacts(const CsvTable& daily, const CsvTable& quiz, const Report& report) {
    const auto texts = [](const CsvRow& row) {
        return CellText(row, "quest") + " " + CellText(row, "adhint");
    };
    for (size_t d = 0; d < daily.size(); ++d) {
        const std::string answer = CellText(daily[d], "answer");
        const std::u32string name = NameOf(daily[d]);
        for (size_t s = 0; s < quiz.size(); ++s) {
            // Only a stage word puzzle lends its answer as a name to look for in the daily row.
            // The other direction, a daily answer named in a stage row, is tried for stage rows of
            // every kind.
            const std::u32string stageName = KindOf(quiz[s]) == 0 ? NameOf(quiz[s]) : U"";
            const bool namesDaily = !name.empty() && Names(quiz[s], name);
            if (!namesDaily && (stageName.empty() || !Names(daily[d], stageName))) continue;
            // A word named in passing is no repeat; the same fact is told in the same words.
            const std::string stageAnswer = CellText(quiz[s], "answer");
            // An answer such as "1" has no name, so it is left in the texts; Without returns them
            // unchanged for an empty word.
            const std::string stageWord = NameOf(quiz[s]).empty() ? "" : stageAnswer;
            // The answers are blanked out of both sides, since a name the two rows share would
            // raise the score without any fact being shared.
            const double alike =
                TextSimilarity(Without(Without(texts(daily[d]), answer), stageWord),
                               Without(Without(texts(quiz[s]), answer), stageWord));
            if (alike < kSameFact) continue;
            report(LineOf(d), "quest",
                   "tells what line " + std::to_string(LineOf(s)) + " of the stages' table (" +
                       Quoted(stageAnswer) + ") tells about " +
                       Quoted(namesDaily ? answer : stageAnswer) + ", " +
                       std::to_string(static_cast<int>(alike * 100 + 0.5)) + "% alike");
            // One stage row is enough, so a daily row gets at most one line here.
            break;
        }
    }
}

}  // namespace content
