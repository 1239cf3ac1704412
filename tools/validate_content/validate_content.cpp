// Checks the shipped tables against what the game's code expects, and the question table against
// what a player going through all the stages would notice. One line per problem,
// "file:row:column: message"; exit status 1 when there is any. Then the difficulty of each band
// of ten stages, which must rise from band to band. --stats prints the mix of kinds too.
//
// validate_content [RESOURCES] [--topics SIDE_FILE] [--stats]; the side file of topics
// and levels is tools/validate_content/question_topics.csv beside the resources folder unless
// given, and the list of words the spell-check may not know, spelling_allow.csv, sits beside it.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "data/csv_reader.h"
#include "engine/services/locale.h"
#include "engine/services/resources.h"
#include "tools/validate_content/daily_rules.h"
#include "tools/validate_content/picture_rules.h"
#include "tools/validate_content/quiz_rules.h"
#include "tools/validate_content/spelling.h"

namespace fs = std::filesystem;

// Raised only by Problem; main turns it into the exit status at the end.
static int problems = 0;
// Row 0 stands for the file as a whole, and column "-" for no column in particular.
static void Problem(const std::string& file, int row, const std::string& column,
                    const std::string& message) {
    std::printf("%s:%d:%s: %s\n", file.c_str(), row, column.c_str(), message.c_str());
    ++problems;
}

// No problem ends the run early: a table that cannot be read is reported and the remaining checks
// go on, so one run shows as much as it can.
int main(int argc, char** argv) {
    fs::path root = "resources", topicsFile;
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--stats")
            stats = true;
        else if (a == "--topics" && i + 1 < argc)
            topicsFile = argv[++i];
        else
            root = a;
    }
    // With root /game/resources this gives /game/tools/validate_content/question_topics.csv.
    if (topicsFile.empty())
        topicsFile =
            fs::absolute(root).parent_path() / "tools" / "validate_content" / "question_topics.csv";
    auto locale = engine::MakeSystemLocale("ko_KR");
    // On failure `out` is left as it was. The tables start empty, so the loops over their rows
    // then simply do nothing.
    auto read = [&](const std::string& name, CsvTable& out) {
        auto text = engine::Resources::ReadFile(root / "Data" / (name + ".csv"));
        if (!text) {
            Problem("Data/" + name + ".csv", 0, "-", "missing or unreadable");
            return false;
        }
        out = CSVReader::Parse(*text, *locale);
        return true;
    };
    CsvTable quiz, strings, popups, motions, hangul;
    read("quizdata_onset", quiz);
    read("stringinfo", strings);
    read("popupwindow", popups);
    read("motionInfo", motions);
    read("hangul", hangul);

    const std::string qf = "Data/quizdata_onset.csv";
    if (quiz.size() != 500)
        Problem(qf, 0, "-", "expected 500 rows, found " + std::to_string(quiz.size()));
    std::map<int, int> kinds;
    int withPicture = 0, withHint = 0;
    // Indexed by stage from 0, then by kind; a kind a stage lacks reads as 0.
    std::vector<std::map<int, int>> perStage(100);
    for (size_t r = 0; r < quiz.size(); ++r) {
        const int row = static_cast<int>(r) + 3;  // file line
        const CsvRow& q = quiz[r];
        bool ok = true;
        for (const char* c :
             {"image", "title", "quest", "answer", "adhint", "incorr1", "incorr2", "incorr3"})
            if (!q.count(c)) {
                Problem(qf, row, c, "missing column");
                ok = false;
            }
        // Leaves the loop body only after each missing column has been named. Such a row is not
        // counted in `kinds` or `perStage` either, so its stage may also be reported below as
        // short of word puzzles.
        if (!ok) continue;
        const std::string answer = CellText(q, "answer"), image = CellText(q, "image");
        const int kind = content::KindOf(q);
        kinds[kind]++;
        // Five rows make a stage: rows 0 to 4 are stage index 0, row 499 is index 99. The test
        // keeps rows past the 500th from writing outside `perStage`.
        if (r / 5 < 100) perStage[r / 5][kind]++;
        if (!CellText(q, "adhint").empty()) ++withHint;
        // A picture is optional, but one that is named must exist for a row of whatever kind; only
        // the count is limited to four-choice rows.
        if (!image.empty()) {
            if (kind == 1) ++withPicture;
            if (!fs::exists(root / "Images" / "QuizData" / (image + ".svg")))
                Problem(qf, row, "image", "picture Images/QuizData/" + image + ".svg not found");
        }
        // A two-choice row passes through here without a check of its answer.
        if (kind == 0) {
            // Counted in code points, because a Hangul syllable takes three bytes in UTF-8 and the
            // byte length would be three times too large.
            const auto syl = content::CodePoints(answer);
            if (syl.empty() || syl.size() > 7)
                Problem(qf, row, "answer", "a word puzzle needs 1 to 7 syllables");
            // U+AC00 to U+D7A3 is the block of whole syllables, so a lone consonant such as ㄱ
            // (U+3131) is refused as well as Latin letters, digits and spaces.
            for (char32_t s : syl)
                if (s < 0xAC00 || s > 0xD7A3) {
                    Problem(qf, row, "answer",
                            "\"" + answer + "\" holds a character that is not a Hangul syllable");
                    // One report per answer is enough, however many characters are wrong.
                    break;
                }
        } else if (kind == 1) {
            // Equal labels fall together in the set, so four different choices give exactly four
            // entries. Two empty cells are reported each by itself and then again as not
            // different.
            std::set<std::string> labels;
            for (const char* c : {"answer", "incorr1", "incorr2", "incorr3"}) {
                std::string l = CellText(q, c);
                if (l.empty()) Problem(qf, row, c, "empty choice");
                labels.insert(l);
            }
            if (labels.size() != 4)
                Problem(qf, row, "answer", "the four choices are not all different");
        }
    }
    // The rules know only line, column and message; this adds the file name and sends the report
    // through the shared count.
    const content::Report quizProblem = [&](int line, const std::string& column,
                                            const std::string& message) {
        Problem(qf, line, column, message);
    };
    content::CheckRepeats(quiz, quizProblem);
    content::CheckOwnAnswer(quiz, quizProblem);
    content::CheckSyllableGiveaways(quiz, quizProblem);
    content::CheckEchoes(quiz, content::WithinEchoStages, quizProblem);
    // What a screen reader hears of each picture.
    CsvTable pictures;
    // Run only when the descriptions could be read; otherwise the report from `read` stands alone.
    if (read("picture_descriptions", pictures)) {
        const std::string pf = "Data/picture_descriptions.csv";
        content::CheckPictureDescriptions(
            quiz, pictures, [&](int line, const std::string& column, const std::string& message) {
                Problem(pf, line, column, message);
            });
    }
    // Topics and difficulty live in a side file, so the table keeps the columns the game reads.
    const std::string tf = "question_topics.csv";
    // Stays empty when the side file cannot be read, and BandDifficulty is then called with no
    // levels.
    std::vector<int> levels;
    if (auto text = engine::Resources::ReadFile(topicsFile)) {
        const CsvTable side = CSVReader::Parse(*text, *locale);
        const content::Report sideProblem = [&](int line, const std::string& column,
                                                const std::string& message) {
            Problem(tf, line, column, message);
        };
        // Must come before BandDifficulty, which takes the levels returned here.
        levels = content::CheckSideFile(quiz, side, sideProblem);
        content::CheckTopics(quiz, side, sideProblem);
    } else {
        Problem(tf, 0, "-", "missing or unreadable: " + topicsFile.string());
    }
    const std::vector<double> bands = content::BandDifficulty(quiz, levels);
    content::CheckBandsRise(bands, quizProblem);
    for (int s = 0; s < 100; ++s)
        if (perStage[static_cast<size_t>(s)][0] < 2)
            Problem(qf, s * 5 + 3, "answer",
                    "stage " + std::to_string(s + 1) + " has fewer than two word puzzles");

    // The consonant table: 30 rows, a cell for every consonant, each beginning with its consonant.
    const std::string hf = "Data/hangul.csv";
    if (hangul.size() < 30) Problem(hf, 0, "-", "expected 30 rows");
    // Rows past the thirtieth are neither checked nor reported.
    for (size_t r = 0; r < hangul.size() && r < 30; ++r)
        for (int k = 0; k < 19; ++k) {
            std::string col = "data" + std::to_string(k);
            if (!hangul[r].count(col)) {
                Problem(hf, static_cast<int>(r) + 3, col, "missing cell");
                continue;
            }
            const auto c = content::CodePoints(CellText(hangul[r], col));
            // Each leading consonant owns 588 syllables in a row (21 vowels times 28 endings). 나
            // is U+B098, 1176 past U+AC00, and 1176 / 588 = 2, so it belongs in data2. The tests
            // before the division matter: an empty cell has no c[0], and a code below U+AC00 would
            // wrap round in the unsigned subtraction. No upper test is needed, as codes past the
            // last syllable give 19 or more.
            if (c.size() != 1 || c[0] < 0xAC00 || static_cast<int>((c[0] - 0xAC00) / 588) != k)
                Problem(hf, static_cast<int>(r) + 3, col,
                        "not a syllable of this column's consonant");
        }

    // The daily puzzles, checked against the stages' table and the consonant table.
    CsvTable daily;
    const std::string df = "Data/daily.csv";
    if (read("daily", daily))
        content::CheckDailyTable(
            daily, quiz, hangul,
            [&](int line, const std::string& column, const std::string& message) {
                Problem(df, line, column, message);
            });

    // The answers of both tables against the Korean dictionary and the hand-kept list of words it
    // does not know.
    {
        const std::string af = "spelling_allow.csv";
        const content::Report listProblem = [&](int line, const std::string& column,
                                                const std::string& message) {
            Problem(af, line, column, message);
        };
        std::map<std::string, std::string> allowed;
        // The list is looked for beside the topics file, so --topics moves both. If it cannot be
        // read, `allowed` stays empty and each word hunspell rejects is reported as well.
        if (auto text = engine::Resources::ReadFile(topicsFile.parent_path() / af))
            allowed = content::AllowedWords(CSVReader::Parse(*text, *locale), listProblem);
        else
            Problem(af, 0, "-", "missing or unreadable");
        const std::map<std::string, int> stageWords = content::WordPuzzleAnswers(quiz);
        std::map<std::string, int> dailyWords;
        // emplace keeps the first entry, so an answer used on several days is reported at its
        // earliest line.
        for (size_t r = 0; r < daily.size(); ++r)
            if (daily[r].count("answer"))
                dailyWords.emplace(CellText(daily[r], "answer"), content::LineOf(r));
        std::vector<std::string> words;
        std::set<std::string> used;
        // `used` does two jobs: it keeps a word found in both tables from being looked up twice,
        // and it is later the set of answers the allow-list is held against.
        for (const auto& table : {stageWords, dailyWords})
            for (const auto& [word, line] : table)
                if (used.insert(word).second) words.push_back(word);
        std::string error;
        // A spell-check that could not run is itself a problem, so a machine without hunspell
        // fails the run instead of passing it unchecked.
        if (const auto unknown = content::UnknownWords(words, &error)) {
            // One lookup serves both tables, but they are checked separately so that each line
            // number is reported with its own file.
            content::CheckSpelling(stageWords, *unknown, allowed, quizProblem);
            content::CheckSpelling(
                dailyWords, *unknown, allowed,
                [&](int line, const std::string& column, const std::string& message) {
                    Problem(df, line, column, message);
                });
            content::CheckAllowListUsed(allowed, used, *unknown, listProblem);
        } else {
            Problem(af, 0, "-", error);
        }
    }

    const std::string sf = "Data/stringinfo.csv";
    std::set<int> indexes;
    for (size_t r = 0; r < strings.size(); ++r) {
        int32_t n;
        // The column is tested first and `n` is used only after a successful parse, as it has no
        // value before that.
        if (!strings[r].count("index") || !locale->ParseInt32(CellText(strings[r], "index"), n))
            Problem(sf, static_cast<int>(r) + 3, "index", "not an integer");
        else
            indexes.insert(n);
        if (!strings[r].count("Kor")) Problem(sf, static_cast<int>(r) + 3, "Kor", "missing column");
    }
    // Only gaps in 0 to 21 are reported; a higher index, or the same one twice, passes.
    for (int i = 0; i <= 21; ++i)
        if (!indexes.count(i)) Problem(sf, 0, "index", "no row for " + std::to_string(i));

    const std::string pf = "Data/popupwindow.csv";
    if (popups.size() < 6) Problem(pf, 0, "-", "expected rows 0 to 5");
    for (size_t r = 0; r < popups.size(); ++r)
        for (const char* c : {"Box Type", "Button Type", "Title", "Text0", "Text1", "Text2"})
            if (!popups[r].count(c)) Problem(pf, static_cast<int>(r) + 3, c, "missing column");

    const std::string mf = "Data/motionInfo.csv";
    if (motions.size() < 25) Problem(mf, 0, "-", "expected 25 rows");
    for (size_t r = 0; r < motions.size(); ++r)
        if (!motions[r].count("cont 1"))
            Problem(mf, static_cast<int>(r) + 3, "cont 1", "missing column");

    std::printf(
        "difficulty by band of ten stages (school level, +0.1 per word-puzzle syllable past two):");
    for (double d : bands) std::printf(" %.2f", d);
    std::printf("\n");
    if (stats) {
        std::printf("daily puzzles %zu\n", daily.size());
        std::printf(
            "word puzzles %d, four choices %d (%d with a picture), two choices %d, hints %d of "
            "%zu\n",
            kinds[0], kinds[1], withPicture, kinds[2], withHint, quiz.size());
        // These bands are twenty stages wide, unlike the ten of the difficulty line. Stages count
        // from 0 inside and from 1 in print, so band 20 shows as 21-40, with word puzzles, four
        // choices and two choices in that order.
        for (int band = 0; band < 100; band += 20) {
            int k0 = 0, k1 = 0, k2 = 0;
            for (int s = band; s < band + 20; ++s) {
                k0 += perStage[static_cast<size_t>(s)][0];
                k1 += perStage[static_cast<size_t>(s)][1];
                k2 += perStage[static_cast<size_t>(s)][2];
            }
            std::printf("stages %3d-%3d: %d / %d / %d\n", band + 1, band + 20, k0, k1, k2);
        }
    }
    // The count itself would not do as a status: the system keeps only its low eight bits, so 256
    // problems would read as success.
    return problems ? 1 : 0;
}
