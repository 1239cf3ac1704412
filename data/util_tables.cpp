// The utility service's five tables and the pictures' descriptions: read and checked at start,
// and the string table's lookup.
#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/services/picture_check.h"

using engine::Engine;

namespace {

// What is wrong with one cell of a row, found by a table's own check.
struct CellProblem {
    std::string column;
    std::string what;
};
using RowCheck = std::function<std::optional<CellProblem>(const CsvRow&)>;

// Reads a table and checks the shape the game relies on: the columns it looks up, the rows it
// indexes and, through `rowProblem`, what its cells must hold. A table that falls short is a
// packaging fault, reported as one line pointing into the file, rather than a lookup that fails
// later in play.
CsvTable ReadTable(const std::string& file, const std::vector<std::string>& columns, size_t rows,
                   const RowCheck& rowProblem = {}) {
    CsvSheet sheet = CSVReader::ReadSheet(file);
    const std::string name = file + ".csv";
    auto has = [&](const std::string& c) {
        return std::find(sheet.columns.begin(), sheet.columns.end(), c) != sheet.columns.end();
    };
    if (sheet.columns.empty())
        throw CsvResourceError(name +
                               ": no header line (the file is empty or holds a single line)");
    for (const std::string& c : columns) {
        if (has(c)) continue;
        std::string found;
        for (const std::string& h : sheet.columns)
            found += (found.empty() ? "" : ", ") + ("\"" + h + "\"");
        throw CsvResourceError(name + ":2: no column \"" + c + "\" in the header (it names " +
                               found + ")");
    }
    for (size_t r = 0; r < sheet.rows.size(); ++r)
        for (const std::string& c : columns)
            if (!sheet.rows[r].count(c))
                throw CsvResourceError(name + ":" + std::to_string(sheet.lines[r]) +
                                       ": no value for column \"" + c + "\" (the line has " +
                                       std::to_string(sheet.rows[r].size()) + " of " +
                                       std::to_string(sheet.columns.size()) + " fields)");
    if (rowProblem)
        for (size_t r = 0; r < sheet.rows.size(); ++r)
            if (auto problem = rowProblem(sheet.rows[r])) {
                const auto at =
                    std::find(sheet.columns.begin(), sheet.columns.end(), problem->column);
                throw CsvResourceError(name + ":" + std::to_string(sheet.lines[r]) + ": column " +
                                       std::to_string(at - sheet.columns.begin() + 1) + " (\"" +
                                       problem->column + "\"): " + problem->what);
            }
    if (sheet.rows.size() < rows)
        throw CsvResourceError(name + ": " + std::to_string(sheet.rows.size()) +
                               " rows, the game needs " + std::to_string(rows) +
                               " (the table may be cut short)");
    return std::move(sheet.rows);
}

// A word puzzle's answer: one to MAX_WORD_SIZE Hangul syllables (U+AC00 to U+D7A3). Play splits
// the word into slots and tiles and reads each syllable's initial consonant; anything else has no
// tile to press.
std::optional<CellProblem> WordProblem(const std::string& answer) {
    if (answer.empty()) return CellProblem{"answer", "a word puzzle's answer is empty"};
    size_t syllables = 0;
    for (size_t i = 0; i < answer.size(); ++syllables) {
        const engine::Utf8Char c = engine::DecodeUtf8(answer, i);
        if (c.codePoint < 0xAC00 || c.codePoint > 0xD7A3)
            return CellProblem{"answer", "\"" + answer + "\" holds \"" +
                                             answer.substr(i, c.length) +
                                             "\", which is not a Hangul syllable"};
        i += c.length;
    }
    if (syllables > static_cast<size_t>(Globals::MAX_WORD_SIZE))
        return CellProblem{"answer", "\"" + answer + "\" has " + std::to_string(syllables) +
                                         " syllables; a word puzzle holds at most " +
                                         std::to_string(Globals::MAX_WORD_SIZE)};
    return std::nullopt;
}

std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

}  // namespace

bool UtilController::readCSV() {
    try {
        quizData = ReadTable(
            "Data/quizdata_onset",
            {"title", "image", "quest", "answer", "adhint", "incorr1", "incorr2", "incorr3"},
            Globals::MAX_STAGE * Globals::MAX_STEP,
            [](const CsvRow& row) -> std::optional<CellProblem> {
                const std::string answer = CellText(row, "answer");
                // The kinds as play tells them apart: four choices, two choices, a word puzzle.
                if (!CellText(row, "incorr1").empty()) {
                    if (answer.empty())
                        return CellProblem{"answer", "a four-choice question's answer is empty"};
                } else if (answer != "0" && answer != "1") {
                    if (auto problem = WordProblem(answer)) return problem;
                }
                const std::string image = CellText(row, "image");
                if (image.empty()) return std::nullopt;
                const std::string sprite = "Images/QuizData/" + image;
                if (std::string problem =
                        engine::PictureProblem(Engine::Current().resources(), sprite);
                    !problem.empty())
                    return CellProblem{"image", problem};
                return std::nullopt;
            });
        stringList = ReadTable(
            "Data/stringinfo", {"index", "Kor"}, static_cast<size_t>(E_STRING::NickName) + 1,
            [](const CsvRow& row) -> std::optional<CellProblem> {
                int32_t n = 0;
                const std::string index = CellText(row, "index");
                if (Engine::Current().locale().ParseInt32(index, n)) return std::nullopt;
                return CellProblem{"index", "not a whole number: \"" + index + "\""};
            });
        popupWindowList = ReadTable("Data/popupwindow",
                                    {"Box Type", "Button Type", "Title", "Text0", "Text1", "Text2"},
                                    static_cast<size_t>(E_POPUPWIN::hint_by_adview) + 1);
        // A level-up past MAX_LEVEL shows the name of motion MAX_LEVEL + 1, so one row more.
        motionInfoList = ReadTable("Data/motionInfo", {"cont 1"}, Globals::MAX_LEVEL + 1);
        const std::vector<std::string> consonants = Numbered("data", 19);
        hangulList = ReadTable(
            "Data/hangul", consonants, Globals::MAX_CHECK_ONSET,
            [&consonants](const CsvRow& row) -> std::optional<CellProblem> {
                // An empty cell would be drawn as a tile no answer needs.
                for (const std::string& c : consonants)
                    if (CellText(row, c).empty())
                        return CellProblem{c, "empty; every cell holds a syllable for a tile"};
                return std::nullopt;
            });
        pictureDescriptions.clear();
        for (const CsvRow& row : ReadTable(
                 "Data/picture_descriptions", {"image", "description"}, 0,
                 [](const CsvRow& row) -> std::optional<CellProblem> {
                     if (CellText(row, "description").empty())
                         return CellProblem{"description", "empty; a reader would hear nothing"};
                     return std::nullopt;
                 })) {
            // Commas are written as "~", as in the question table.
            std::string said = CellText(row, "description");
            std::replace(said.begin(), said.end(), '~', ',');
            pictureDescriptions[CellText(row, "image")] = std::move(said);
        }
    } catch (const CsvResourceError& e) {
        // The game cannot run without its tables: say which one and stop the run.
        Engine::Current().Fail(e.what());
        return false;
    }
    return true;
}

std::string UtilController::GetString(E_STRING index) const {
    const int wanted = static_cast<int>(index);
    for (const CsvRow& row : stringList) {
        int32_t n = 0;
        if (!Engine::Current().locale().ParseInt32(CellText(row, "index"), n))
            throw std::runtime_error("string table row without an integer \"index\"");
        if (n != wanted) continue;
        std::string text = CellText(row, "Kor");
        for (size_t p = text.find("/n"); p != std::string::npos; p = text.find("/n", p + 1))
            text.replace(p, 2, "\n");
        return text;
    }
    return {};
}
