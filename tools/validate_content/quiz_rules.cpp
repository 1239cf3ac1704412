/*
 * Holds the rules for the quiz table and its side file of topics and levels, each reporting
 * through a callback and carrying on. KindOf sorts a row by its cells, and most rules depend on
 * that kind. Texts are compared after Letters has removed spaces and punctuation, either as a
 * search for one in the other or by TextSimilarity. CheckSideFile returns one level for each quiz
 * row; BandDifficulty averages such levels over ten stages, and CheckBandsRise compares the
 * averages. Rows are grouped in fives to make a stage, so the order of rows matters.
 */
#include "tools/validate_content/quiz_rules.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

namespace content {

namespace {

// Spaces, the table's "~" (shown as a comma) and punctuation carry no content for comparing texts.
bool Ignored(char32_t c) {
    static const std::u32string marks = U" \t~?.,!'\"()-·「」『』○";
    return marks.find(c) != std::u32string::npos;
}

// Joins what is left once the ignored marks are gone, so "가는 날이 장날" and "가는날이장날" become the same
// string.
std::u32string Letters(const std::string& text) {
    std::u32string out;
    for (char32_t c : CodePoints(text))
        if (!Ignored(c)) out.push_back(c);
    return out;
}

// The set holds each pair of neighbouring letters once, however often it occurs. Pairs run across
// word gaps because the spaces are already gone, and a text of fewer than two letters has none.
std::set<std::u32string> Pairs(const std::string& text) {
    const std::u32string s = Letters(text);
    std::set<std::u32string> out;
    for (size_t i = 0; i + 1 < s.size(); ++i) out.insert(s.substr(i, 2));
    return out;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Texts of the same answer this alike are one question asked twice. Measured on the shipped
// table: the repeats it had scored 0.67 and 0.91, the closest pair of different questions 0.41.
constexpr double kNearCopy = 0.5;

}  // namespace

// Returns 1 for a choice, 2 for a statement answered "0" or "1", and 0 for a word puzzle. The
// wrong choice is looked at first, so a choice whose right answer is "1" is not taken for a
// statement.
int KindOf(const CsvRow& row) {
    if (!CellText(row, "incorr1").empty()) return 1;
    const std::string answer = CellText(row, "answer");
    return answer == "0" || answer == "1" ? 2 : 0;
}

// Maps each word puzzle's answer to its line; when an answer occurs twice, the first line is kept.
std::map<std::string, int> WordPuzzleAnswers(const CsvTable& quiz) {
    std::map<std::string, int> out;
    for (size_t r = 0; r < quiz.size(); ++r)
        if (KindOf(quiz[r]) == 0) out.emplace(CellText(quiz[r], "answer"), LineOf(r));
    return out;
}

// Scores twice the shared pairs over the pairs of both texts, from 0 to 1. "가나다" and "가나라" have
// two pairs each and share "가나", which gives 2 * 1 / 4 = 0.5.
double TextSimilarity(const std::string& a, const std::string& b) {
    const auto pa = Pairs(a), pb = Pairs(b);
    // Without pairs on one side the score falls back to plain equality of the letters, so two
    // empty texts score 1. This also keeps the division below from meeting 0 / 0.
    if (pa.empty() || pb.empty()) return Letters(a) == Letters(b) ? 1.0 : 0.0;
    size_t shared = 0;
    for (const auto& p : pa) shared += pb.count(p);
    return 2.0 * static_cast<double>(shared) / static_cast<double>(pa.size() + pb.size());
}

// Groups the rows by their exact answer and compares every pair within a group. Rows enter a group
// in table order, so the later row of a pair gets the line and the earlier one is named in it.
// Three word puzzles with one answer give three lines.
void CheckRepeats(const CsvTable& quiz, const Report& report) {
    std::map<std::string, std::vector<size_t>> byAnswer;
    for (size_t r = 0; r < quiz.size(); ++r) byAnswer[CellText(quiz[r], "answer")].push_back(r);
    const auto wrongChoices = [&](size_t r) {
        // A multiset makes the order of the wrong choices irrelevant while still counting a choice
        // that appears twice.
        std::multiset<std::string> out;
        for (const char* c : {"incorr1", "incorr2", "incorr3"}) out.insert(CellText(quiz[r], c));
        return out;
    };
    const auto texts = [&](size_t r) {
        return CellText(quiz[r], "quest") + " " + CellText(quiz[r], "adhint");
    };
    for (const auto& [answer, rows] : byAnswer) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const size_t a = rows[i];
            for (size_t j = i + 1; j < rows.size(); ++j) {
                const size_t b = rows[j];
                const std::string where = "the same question as line " + std::to_string(LineOf(a));
                // Two word puzzles with one answer are a repeat however different their clues are,
                // so their texts are not compared.
                if (KindOf(quiz[a]) == 0 && KindOf(quiz[b]) == 0) {
                    report(LineOf(b), "answer",
                           Quoted(answer) + " is also the answer of the word puzzle on line " +
                               std::to_string(LineOf(a)));
                    continue;
                }
                // Other pairs may share an answer, as the statements answered "1" do. They count
                // as repeats if their texts are alike or, for two choices, if title and wrong
                // choices agree.
                const double alike = TextSimilarity(texts(a), texts(b));
                if (alike >= kNearCopy) {
                    report(LineOf(b), "quest",
                           where + ": same answer " + Quoted(answer) + ", question and hint " +
                               std::to_string(static_cast<int>(alike * 100 + 0.5)) + "% alike");
                } else if (KindOf(quiz[a]) == 1 && KindOf(quiz[b]) == 1 &&
                           CellText(quiz[a], "title") == CellText(quiz[b], "title") &&
                           wrongChoices(a) == wrongChoices(b)) {
                    report(LineOf(b), "incorr1",
                           where + ": same title, same answer " + Quoted(answer) +
                               " and the same wrong choices");
                }
            }
        }
    }
}

// Looks for the whole answer in question and hint. A word puzzle that passes is then searched for
// parts of its answer, two or more syllables long.
void CheckOwnAnswer(const CsvTable& quiz, const Report& report) {
    for (size_t r = 0; r < quiz.size(); ++r) {
        const CsvRow& row = quiz[r];
        const int kind = KindOf(row);
        if (kind == 2) continue;  // a "0" or "1" is no word to give away
        const std::u32string answer = Letters(CellText(row, "answer"));
        // An answer made only of ignored marks has no letters left, and an empty string would be
        // found in every text.
        if (answer.empty()) continue;
        bool whole = false;
        for (const char* column : {"quest", "adhint"})
            if (Letters(CellText(row, column)).find(answer) != std::u32string::npos) {
                report(LineOf(r), column,
                       "holds its own answer \"" + CellText(row, "answer") + "\"");
                whole = true;
            }
        // The search for parts is for word puzzles alone, and it would add nothing to a line about
        // the whole answer.
        if (whole || kind != 0) continue;
        // The syllables of the answer covered by runs of two or more that the question or the
        // hint spells; the player sees both once the hint is bought, and with the consonants
        // shown two syllables in a row leave little to find.
        const std::u32string clues[] = {Letters(CellText(row, "quest")),
                                        Letters(CellText(row, "adhint"))};
        // The two clues are searched separately, so a run cannot be pieced together from the end
        // of one and the start of the other.
        const auto spelled = [&](const std::u32string& run) {
            return clues[0].find(run) != std::u32string::npos ||
                   clues[1].find(run) != std::u32string::npos;
        };
        std::vector<bool> covered(answer.size(), false);
        // For each start s the longest run is tried first, and the shorter ones it contains are
        // skipped. With the answer 가는날이장날 and only "날이" in the clues, s = 2 and e = 4 mark two
        // places, reported as 2 of the 6 syllables.
        for (size_t s = 0; s + 1 < answer.size(); ++s)
            for (size_t e = answer.size(); e >= s + 2; --e)
                if (spelled(answer.substr(s, e - s))) {
                    std::fill(covered.begin() + static_cast<long>(s),
                              covered.begin() + static_cast<long>(e), true);
                    break;
                }
        // Counting marked places instead of runs keeps a syllable in two overlapping runs from
        // being counted twice.
        const auto held = static_cast<size_t>(std::count(covered.begin(), covered.end(), true));
        if (held > 0)
            report(LineOf(r), "quest",
                   "question and hint spell " + std::to_string(held) + " of the " +
                       std::to_string(answer.size()) + " syllables of the answer \"" +
                       CellText(row, "answer") + "\" in a row");
    }
}

namespace {

// What may follow a one-syllable word and leave it that word: particles, the copula and the short
// endings of a verb stem.
const std::u32string kEndings[] = {
    U"이",   U"가",   U"을",   U"를",   U"은",   U"는",     U"에",   U"에서", U"에게", U"에는",
    U"에도", U"의",   U"도",   U"로",   U"으로", U"와",     U"과",   U"만",   U"고",   U"어",
    U"아",   U"서",   U"며",   U"면",   U"요",   U"이에요", U"예요", U"이다", U"처럼", U"보다",
    U"까지", U"부터", U"하고", U"이나", U"나",   U"랑",     U"이랑", U"히",   U"게",   U"거나",
    U"으면", U"으며", U"이고", U"이며", U"이라", U"처럼",   U"마다", U"끼리",
};

// Splits at the ignored marks. The last element is the word being built, and a new one is opened
// only when that is not empty, so several marks in a row add no empty words.
std::vector<std::u32string> Words(const std::string& text) {
    std::vector<std::u32string> out(1);
    for (char32_t c : CodePoints(text)) {
        if (Ignored(c)) {
            if (!out.back().empty()) out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    if (out.back().empty()) out.pop_back();
    return out;
}

}  // namespace

// Tells whether the syllable stands in the text as a word, alone or followed by exactly one of
// kEndings. For 눈, "눈이" counts because 이 is an ending, while "눈물" does not.
bool HasSyllableWord(const std::string& text, char32_t syllable) {
    // "할 수 있다": a bound noun, there only for the grammar, tells the player nothing.
    if (syllable == U'수' || syllable == U'것' || syllable == U'데' || syllable == U'듯')
        return false;
    for (const std::u32string& word : Words(text)) {
        // Reading the first letter is valid because Words returns no empty word.
        if (word[0] != syllable) continue;
        const std::u32string rest = word.substr(1);
        if (rest.empty() ||
            std::find(std::begin(kEndings), std::end(kEndings), rest) != std::end(kEndings))
            return true;
    }
    return false;
}

// Reports a word puzzle whose clue or hint uses a single syllable of the answer as a word, which
// the search for runs of two or more in CheckOwnAnswer does not cover.
void CheckSyllableGiveaways(const CsvTable& quiz, const Report& report) {
    for (size_t r = 0; r < quiz.size(); ++r) {
        const CsvRow& row = quiz[r];
        if (KindOf(row) != 0) continue;
        const std::vector<char32_t> answer = CodePoints(CellText(row, "answer"));
        // Only answers of two or three characters are looked at.
        if (answer.size() < 2 || answer.size() > 3) continue;
        // The same answer as strings, for the message. Index i must mean the same character here
        // as in the code points above.
        const std::vector<std::string> letters = engine::SplitUtf8(CellText(row, "answer"));
        for (size_t i = 0; i < answer.size(); ++i) {
            const char32_t syllable = answer[i];
            // The question is tried before the hint, so it is the column named when both hold the
            // syllable.
            const char* column = HasSyllableWord(CellText(row, "quest"), syllable)    ? "quest"
                                 : HasSyllableWord(CellText(row, "adhint"), syllable) ? "adhint"
                                                                                      : nullptr;
            if (!column) continue;
            report(LineOf(r), column,
                   "holds \"" + letters[i] + "\" of the answer \"" + CellText(row, "answer") +
                       "\" as a word");
            // The first syllable found ends the row, which therefore gets at most one line.
            break;
        }
    }
}

// Gives the answer's letters if they can serve as a name to search for: at least two, one of them
// Hangul. "7개" qualifies, while "1", a single syllable or a purely Latin word gives an empty
// string.
std::u32string NameOf(const CsvRow& row) {
    if (!row.count("answer")) return {};
    const std::u32string answer = Letters(CellText(row, "answer"));
    const bool hangul = std::any_of(answer.begin(), answer.end(),
                                    [](char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; });
    return answer.size() >= 2 && hangul ? answer : std::u32string();
}

// Searches the letters without spaces, so the answer is also found inside a longer word or across
// a word gap.
bool Names(const CsvRow& row, const std::u32string& answer) {
    for (const char* column : {"quest", "adhint"})
        if (row.count(column) &&
            Letters(CellText(row, column)).find(answer) != std::u32string::npos)
            return true;
    return false;
}

// Takes each row with a usable name and searches the rows that near() pairs with it. The line goes
// to the row that does the naming, so two rows naming each other give two lines.
void CheckEchoes(const CsvTable& table, const std::function<bool(size_t, size_t)>& near,
                 const Report& report) {
    for (size_t a = 0; a < table.size(); ++a) {
        const std::u32string answer = NameOf(table[a]);
        if (answer.empty()) continue;
        for (size_t b = 0; b < table.size(); ++b) {
            // The cheap tests come first, so near() is not asked about a row and itself, and texts
            // are searched only for near rows.
            if (b == a || !near(a, b) || !Names(table[b], answer)) continue;
            // The same word asked twice is CheckRepeats' to report.
            if (NameOf(table[b]) == answer) continue;
            report(LineOf(b), "quest",
                   "names \"" + CellText(table[a], "answer") + "\", the answer of line " +
                       std::to_string(LineOf(a)));
        }
    }
}

bool WithinEchoStages(size_t rowA, size_t rowB) {
    // The stage numbers are made signed before subtracting, as an unsigned difference would wrap
    // when rowB lies in the later stage. Rows 4 and 5 are in stages 0 and 1, one apart.
    const long stages = static_cast<long>(rowA / 5) - static_cast<long>(rowB / 5);
    return std::labs(stages) <= kEchoStages;
}

// Returns one level for each quiz row, from 1 to 5, or 0 where the side file has no matching row
// or no valid level. The result has the quiz table's length even if the side file is shorter or
// longer.
std::vector<int> CheckSideFile(const CsvTable& quiz, const CsvTable& side, const Report& report) {
    std::vector<int> levels(quiz.size(), 0);
    if (side.size() != quiz.size())
        report(0, "-",
               "has " + std::to_string(side.size()) + " rows for the " +
                   std::to_string(quiz.size()) + " rows of the quiz table");
    for (size_t r = 0; r < side.size() && r < quiz.size(); ++r) {
        const CsvRow& row = side[r];
        const std::string answer = CellText(quiz[r], "answer");
        // Both the line number and the answer must match. After a row inserted in one table only,
        // the rows behind it are out of step, and their topics and levels are not read.
        if (CellText(row, "line") != std::to_string(LineOf(r)) ||
            CellText(row, "answer") != answer) {
            report(LineOf(r), "answer",
                   "out of step with the quiz table: line " + std::to_string(LineOf(r)) +
                       " there answers " + Quoted(answer));
            continue;
        }
        if (CellText(row, "topic").empty()) report(LineOf(r), "topic", "no topic");
        const std::string level = CellText(row, "level");
        // The length is tested before the digit, so an empty cell or "12" is refused, and '3' -
        // '0' gives 3.
        if (level.size() == 1 && level[0] >= '1' && level[0] <= '5')
            levels[r] = level[0] - '0';
        else
            report(LineOf(r), "level", "not a level from 1 to 5: " + Quoted(level));
    }
    return levels;
}

// Splits the topic cell at "/" and drops empty parts: "역사/과학" gives two topics, and "/역사/" gives
// one.
std::vector<std::string> Topics(const CsvRow& sideRow) {
    std::vector<std::string> out;
    const std::string cell = CellText(sideRow, "topic");
    for (size_t start = 0; start <= cell.size();) {
        size_t end = cell.find('/', start);
        if (end == std::string::npos) end = cell.size();
        if (end > start) out.push_back(cell.substr(start, end - start));
        // When no slash is left, end is the cell's size, so start moves past it and the loop ends.
        start = end + 1;
    }
    return out;
}

// Walks the rows in order and remembers the last row of each topic, so the distance is measured
// from the topic's latest use.
void CheckTopics(const CsvTable& quiz, const CsvTable& side, const Report& report) {
    std::map<std::string, size_t> lastRow;
    for (size_t r = 0; r < side.size() && r < quiz.size(); ++r) {
        // Five rows make a stage, counted from 1: row 4 is in stage 1 and row 5 in stage 2.
        const int stage = static_cast<int>(r / 5) + 1;
        for (const std::string& topic : Topics(side[r])) {
            const auto last = lastRow.find(topic);
            if (last != lastRow.end()) {
                const int before = static_cast<int>(last->second / 5) + 1;
                if (stage - before < kTopicGap)
                    report(LineOf(r), "topic",
                           "topic " + Quoted(topic) + " of stage " + std::to_string(stage) +
                               " was already in stage " + std::to_string(before) + " (line " +
                               std::to_string(LineOf(last->second)) +
                               "); it may come back at stage " +
                               std::to_string(before + kTopicGap) + " at the earliest");
            }
            // The row is noted even if it was just reported, so the next use is measured from here
            // and not from the earlier one.
            lastRow[topic] = r;
        }
    }
}

// A word puzzle gains a tenth of a level for each syllable beyond two, so level 3 with four
// syllables gives 3.2. The other kinds keep their level.
double Difficulty(const CsvRow& row, int level) {
    if (KindOf(row) != 0) return level;
    const size_t syllables = CodePoints(CellText(row, "answer")).size();
    // The test for more than two comes before the subtraction because the count is unsigned, and 1
    // - 2 would wrap to a huge number.
    return level + 0.1 * static_cast<double>(syllables > 2 ? syllables - 2 : 0);
}

// Averages the difficulty over blocks of 50 rows, ten stages each. Only whole blocks covered by
// both the table and the levels count, so 120 rows give two bands. A level of 0 from CheckSideFile
// is averaged in and lowers its band.
std::vector<double> BandDifficulty(const CsvTable& quiz, const std::vector<int>& levels) {
    constexpr size_t kBandRows = 10 * 5;
    std::vector<double> bands;
    for (size_t start = 0; start + kBandRows <= quiz.size() && start + kBandRows <= levels.size();
         start += kBandRows) {
        double sum = 0;
        for (size_t r = start; r < start + kBandRows; ++r) sum += Difficulty(quiz[r], levels[r]);
        bands.push_back(sum / kBandRows);
    }
    return bands;
}

// Compares each band with the one before it, and an equal average is reported as well. Band b
// starts at row b * 50, so b = 1 points at row 50 and speaks of stages 11-20. Fewer than two bands
// give no line.
void CheckBandsRise(const std::vector<double>& bands, const Report& report) {
    for (size_t b = 1; b < bands.size(); ++b)
        if (bands[b] <= bands[b - 1])
            report(LineOf(b * 50), "-",
                   "stages " + std::to_string(b * 10 + 1) + "-" + std::to_string(b * 10 + 10) +
                       " are no harder than the ten before them");
}

}  // namespace content
