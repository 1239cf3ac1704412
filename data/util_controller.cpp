/*
 * Loads the game's tables and the player's record at start, answers lookups in them, and writes
 * the record back. Control enters at Awake: the tables are read and checked first, then the record
 * is read over a default one, then the stages' question lists are filled. The lookups and the pay
 * formulas work on the tables and on `mySaveData`, so they hold only after that. `savePrefs`
 * shares `asRead_`, the error count and the told-once flag with `loadPrefs`, and these decide
 * whether a save may replace the file and what gets reported.
 */
#include "data/util_controller.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "data/player_settings.h"
#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/scene/registry.h"
#include "engine/services/picture_check.h"
#include "engine/services/record_file.h"
#include "engine/ui/widgets.h"

using engine::Engine;

void UtilController::Awake() {
    // A failed claim ends Awake before any table or record is read.
    if (!ClaimService()) return;
    // The fault has already been reported by `readCSV`. Stopping here also keeps the save file
    // untouched, since `setStageQuizData` below may write it.
    if (!readCSV()) return;
    loadPrefs();
    // The optional hook runs once the tables and the record are loaded but before the question
    // lists are filled, so `setStageQuizData` works on whatever the hook left in the record.
    if (afterLoad) afterLoad(*this);
    player_settings::ApplyTextSize();
    calcStage();
    setStageQuizData();
    Engine::Current().platform().SetTargetFrameRate(60);
}

namespace {

// What is wrong with one cell of a row, found by a table's own check.
struct CellProblem {
    // Must be a name from the table's header: ReadTable looks it up there to give the column's
    // number.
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
    // The checks run from the outside in: header, required columns, a value for each of them in
    // every row, cell contents, row count. `rowProblem` can therefore rely on the required columns
    // being present in the row it gets.
    CsvSheet sheet = CSVReader::ReadSheet(file);
    const std::string name = file + ".csv";
    auto has = [&](const std::string& c) {
        return std::find(sheet.columns.begin(), sheet.columns.end(), c) != sheet.columns.end();
    };
    // The header is taken from the file's second line, so a file with a single line has no columns
    // at all.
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
    // `lines` runs parallel to `rows` and holds each row's line in the file, so the message names
    // the line to open and not the row's index.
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
                // Columns are reported counting from 1: one found at index 3 is "column 4".
                const auto at =
                    std::find(sheet.columns.begin(), sheet.columns.end(), problem->column);
                throw CsvResourceError(name + ":" + std::to_string(sheet.lines[r]) + ": column " +
                                       std::to_string(at - sheet.columns.begin() + 1) + " (\"" +
                                       problem->column + "\"): " + problem->what);
            }
    // A minimum only: extra rows pass, and 0 accepts a table without rows. It comes last, so a bad
    // cell is reported before a short table.
    if (sheet.rows.size() < rows)
        throw CsvResourceError(name + ": " + std::to_string(sheet.rows.size()) +
                               " rows, the game needs " + std::to_string(rows) +
                               " (the table may be cut short)");
    // `rows` is a member of a local, not a local itself, so without the move the return would copy
    // the whole table.
    return std::move(sheet.rows);
}

// A word puzzle's answer: one to MAX_WORD_SIZE Hangul syllables (U+AC00 to U+D7A3). Play splits
// the word into slots and tiles and reads each syllable's initial consonant; anything else has no
// tile to press.
std::optional<CellProblem> WordProblem(const std::string& answer) {
    if (answer.empty()) return CellProblem{"answer", "a word puzzle's answer is empty"};
    size_t syllables = 0;
    // `i` counts bytes and `syllables` counts characters. A Hangul syllable takes three bytes in
    // UTF-8, so an answer of 6 bytes ends the loop with 2.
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

// Counts from 0: ("data", 3) gives data0, data1, data2.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
    return names;
}

}  // namespace

// Reads the tables one after another; the first fault throws, is reported through `Fail` and gives
// false, with the tables read before it left filled. Only `CsvResourceError` is caught, so any
// other exception passes through to the caller.
bool UtilController::readCSV() {
    try {
        quizData = ReadTable(
            "Data/quizdata_onset",
            {"title", "image", "quest", "answer", "adhint", "incorr1", "incorr2", "incorr3"},
            Globals::MAX_STAGE * Globals::MAX_STEP,
            [](const CsvRow& row) -> std::optional<CellProblem> {
                // A filled `incorr1` needs just some answer. With `incorr1` empty, exactly "0" or
                // "1" is a two-choice question, and any other answer, an empty one included, has
                // to pass WordProblem.
                const std::string answer = CellText(row, "answer");
                // The kinds as play tells them apart: four choices, two choices, a word puzzle.
                if (!CellText(row, "incorr1").empty()) {
                    if (answer.empty())
                        return CellProblem{"answer", "a four-choice question's answer is empty"};
                } else if (answer != "0" && answer != "1") {
                    if (auto problem = WordProblem(answer)) return problem;
                }
                const std::string image = CellText(row, "image");
                // A question without a picture is valid. One that names a picture has it checked
                // now, so a bad picture stops the start and not a stage in play.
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
                // The same parse that GetString does on each lookup, so a bad index is reported
                // here with its line and does not throw there during play.
                if (Engine::Current().locale().ParseInt32(index, n)) return std::nullopt;
                return CellProblem{"index", "not a whole number: \"" + index + "\""};
            });
        popupWindowList = ReadTable("Data/popupwindow",
                                    {"Box Type", "Button Type", "Title", "Text0", "Text1", "Text2"},
                                    static_cast<size_t>(E_POPUPWIN::hint_by_adview) + 1);
        // A level-up past MAX_LEVEL shows the name of motion MAX_LEVEL + 1, so one row more.
        motionInfoList = ReadTable("Data/motionInfo", {"cont 1"}, Globals::MAX_LEVEL + 1);
        // data0 to data18: as many columns as getOnset has results for Hangul syllables, 0 to 18.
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
        // Emptied first, so reading the tables again leaves no description of an earlier read. If
        // an image is listed twice, the later row wins.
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

// Finds the text by the row's "index" cell, not by its position, so the table may be in any order.
// The first match wins, and an unknown index gives an empty string.
std::string UtilController::GetString(E_STRING index) const {
    const int wanted = static_cast<int>(index);
    for (const CsvRow& row : stringList) {
        int32_t n = 0;
        if (!Engine::Current().locale().ParseInt32(CellText(row, "index"), n))
            throw std::runtime_error("string table row without an integer \"index\"");
        if (n != wanted) continue;
        std::string text = CellText(row, "Kor");
        // The table writes a line break as the two characters "/n". Each is replaced by one
        // character, so the search goes on at `p + 1`: "a/nb" is found at 1, becomes three
        // characters, and the next search starts at "b".
        for (size_t p = text.find("/n"); p != std::string::npos; p = text.find("/n", p + 1))
            text.replace(p, 2, "\n");
        return text;
    }
    return {};
}

// Gives the number of a syllable's initial consonant. Unicode orders syllables by initial, with 21
// vowels times 28 endings, 588 in all, for each: U+B098 is 1176 past U+AC00, so it gives 2. The
// range is not checked: "A" gives -74, so a caller indexing with the result must pass a syllable.
int UtilController::getOnset(const std::string& hanChar) {
    if (hanChar.empty()) throw std::out_of_range("getOnset of an empty string");
    // The first UTF-16 code unit of the text.
    uint32_t cp = engine::DecodeUtf8(hanChar, 0).codePoint;
    // Keeps the high surrogate of a character beyond U+FFFF. It gives 19 or 20, just outside the 0
    // to 18 of real syllables.
    if (cp > 0xFFFF) cp = 0xD800 + ((cp - 0x10000) >> 10);
    return (static_cast<int32_t>(cp) - 0xAC00) / 588;
}

// A null parent gives null, which SetButtonText relies on.
engine::GameObject* UtilController::getChildObject(engine::GameObject* parent,
                                                   const std::string& withName) {
    return parent ? parent->FindDescendant(withName) : nullptr;
}

// A null button, a missing "Text" child and a child without a Text component all end in the same
// exception.
void UtilController::SetButtonText(engine::GameObject* button, const std::string& str) {
    engine::GameObject* label = getChildObject(button, "Text");
    engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text) throw std::runtime_error("button has no \"Text\" label");
    text->text = str;
}

engine::Color UtilController::GetColorByString(const std::string& InColor) {
    struct Named {
        const char* name;
        engine::Color color;
    };
    static const Named colors[] = {
        {"blue", {0, 0, 1, 1}},          {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},         {"yellow", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"clear", {0, 0, 0, 0}},         {"cyan", {0, 1, 1, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"magenta", {1, 0, 1, 1}},
    };
    // The match is exact, case included: "Blue" is unknown and gets the white below.
    for (const Named& n : colors)
        if (InColor == n.name) return n.color;
    return {1, 1, 1, 1};
}

std::string UtilController::GetThousandCommaText(int data) {
    if (data == 0) return "0";
    return Engine::Current().locale().FormatGrouped(data);
}

// Outside ad test mode the text is dropped.
void UtilController::DebugString(const std::string& inStr) {
    if (adTestMode()) strDebug += inStr + "\n";
}

bool UtilController::CheckBackButton() { return Engine::Current().BackHeld(); }

// --- save record ------------------------------------------------------------------------------

void UtilController::loadPrefs() {
    Engine& e = Engine::Current();
    engine::SaveStorage& storage = e.storage();
    // The default record stays in use unless a file is accepted below, so every other outcome
    // plays from a complete record.
    mySaveData = SaveData();
    std::vector<std::string> notes;
    // The callback tells ReadRecord whether the bytes are usable: an error text refuses them,
    // nothing accepts them. `mySaveData` is replaced only on acceptance, while `notes` collects
    // each value that had to be changed.
    const engine::RecordRead read =
        engine::ReadRecord(storage, identifier, "save file " + identifier,
                           [&](const std::string& bytes) -> std::optional<std::string> {
                               std::string error;
                               auto loaded = SaveDataFromFile(bytes, &error, &notes);
                               if (!loaded) return error;
                               mySaveData = std::move(*loaded);
                               return std::nullopt;
                           });
    switch (read.outcome) {
        case engine::RecordRead::Outcome::New:
            e.log().Write("warning: no save file " + identifier +
                          " yet; starting from a new record");
            break;
        case engine::RecordRead::Outcome::Read:
            for (const std::string& note : notes)
                e.log().Write("save file " + identifier + ": " + note);
            // The first save would write the replaced fields over what the file held: a copy of
            // the file as it was is kept beside before it.
            if (!notes.empty()) asRead_ = storage.Read(identifier).value_or("");
            break;
        // The player is told now, because savePrefs stays silent about a held file.
        case engine::RecordRead::Outcome::Held:
            e.log().Write(read.line + ", playing from a new record");
            TellUnsaved(kUnreadableNotice);
            break;
        case engine::RecordRead::Outcome::SetAside:
            e.log().Write(read.line + ", starting from a new record");
            break;
    }
    if (!e.prefs().problem().empty()) e.log().Write(e.prefs().problem());
    // Has to come before the first save: savePrefs writes the music and effect switches from
    // `Globals` back to the preferences, and would otherwise store values that were never loaded.
    player_settings::Load();
    if (mySaveData.lastStep < 0 || mySaveData.lastStep > 4) mySaveData.lastStep = 0;
}

// Both notices share one flag, so the player sees only the first: after the unreadable-file
// notice, a failed save is only logged.
void UtilController::TellUnsaved(const char* text) {
    if (toldUnsaved_) return;
    toldUnsaved_ = true;
    Engine::Current().ShowLastingNotice(text);
}

// Saves in two steps: if loading replaced any field, the file as it was read is first copied
// beside, and only then is the record written. Returns whether the record itself was written.
bool UtilController::savePrefs() {
    Engine& e = Engine::Current();
    engine::SaveStorage& storage = e.storage();
    std::string error;
    bool saved = false;
    if (!asRead_.empty() && !storage.Held(identifier)) {
        const std::string copy = identifier + ".before-" + engine::FileStamp();
        // An existing copy is never overwritten. In that case `Write` is not called and `error` is
        // still empty, which is how the message tells the two failures apart.
        if (storage.Exists(copy) || !storage.Write(copy, asRead_, &error)) {
            error = "the file as it was read could not be kept beside (" +
                    (error.empty() ? copy + " exists" : error) + "), so it is not written over";
        } else {
            e.log().Write("save file " + identifier + ": kept as it was read as " + copy +
                          ", before the first save writes the replaced fields");
            // Marks the copy as made, so later saves go straight to the record. After a failure it
            // stays filled, and the next save tries the copy again.
            asRead_.clear();
        }
    }
    if (asRead_.empty() || storage.Held(identifier))
        saved = storage.Write(identifier, SaveDataToFile(mySaveData), &error);
    // A held file was reported once at start; each save of the run failing on it says nothing new.
    if (saved) {
        // A success ends the series: the same error later is logged as a new failure.
        lastSaveError_.clear();
        sameSaveErrors_ = 0;
    } else if (!storage.Held(identifier)) {
        // One line for a failure, then a count at 10, 100, 1000 ... of the same failure.
        if (error == lastSaveError_) {
            ++sameSaveErrors_;
            // Looks for a power of ten equal to the count. The 10th failure in a row logs "10
            // times", the 11th to the 99th match nothing, and the 100th logs again.
            for (long n = 10; n > 0 && n <= sameSaveErrors_; n *= 10)
                if (n == sameSaveErrors_)
                    e.log().Write("save failed again, " + std::to_string(n) +
                                  " times in all: " + error);
        } else {
            // A different error text starts its own count at 1.
            lastSaveError_ = error;
            sameSaveErrors_ = 1;
            e.log().Write("save failed: " + error);
        }
        TellUnsaved(kUnsavedNotice);
    }
    // The switches are stored even when the record could not be written, and they do not affect
    // the result.
    e.prefs().SetInt("OptionMusic", Globals::nOptionMusic);
    e.prefs().SetInt("OptionEffect", Globals::nOptionEffect);
    return saved;
}

// Deletes the files and reloads the preferences but leaves `mySaveData` as it is, so a savePrefs
// after this writes the progress still in memory.
void UtilController::clearPrefs() {
    Engine& e = Engine::Current();
    e.storage().DeleteRecords(recordFiles);
    e.prefs().Reload();
    e.log().Write("Delete All Data Of SaveData!!");
}

// Gives each stage its questions in table order, once per record: stage 0 gets rows 0 to MAX_STEP
// - 1, stage 1 starts at MAX_STEP. The highest row is MAX_STAGE * MAX_STEP - 1, the last one
// readCSV guarantees. Only the first MAX_STEP entries of each list are set.
void UtilController::setStageQuizData() {
    if (mySaveData.bStageQuizData) return;
    for (int s = 0; s < Globals::MAX_STAGE; ++s)
        for (int b = 0; b < Globals::MAX_STEP; ++b)
            mySaveData.stageArray.at(s).quizIndexList.at(b) = s * Globals::MAX_STEP + b;
    // Set before the save, so the flag and the lists reach the file together and the next start
    // returns at the top.
    mySaveData.bStageQuizData = true;
    savePrefs();
}

// --- formulas ---------------------------------------------------------------------------------

float UtilController::calcLevelExp(int InLevel) {
    // Whole-number division: levels 1 to 49 give `InLevel - 1`, and level 50 jumps to 50. Level 1
    // thus needs 100, level 2 needs 110 and level 3 about 157. Levels below 1 give a negative `t`,
    // for which this power is NaN.
    const int t = (50 * InLevel - 50) / 49;
    return std::pow(static_cast<float>(t), 2.5f) * 10.0f + 100.0f;
}

int UtilController::calcNeedGold(int InLevel) {
    // The price grows 7% a level before the fixed 49 is taken off, and the cast drops the
    // fraction: level 1 costs 50, level 10 costs 133. The result fits an int up to about level
    // 250.
    return static_cast<int>(std::pow(1.07f, static_cast<float>(InLevel)) * 93.0f + 1.0f - 50.0f);
}

// Computed from the record on each call, so a raised level or upgrade counts at once.
float UtilController::getLevelExp() const {
    return StageExpAt(mySaveData.level, mySaveData.enchatExpLevel);
}

int UtilController::getLevelGold() const { return StageGold(); }

void UtilController::Register(engine::Registry& registry) {
    registry.Register<UtilController>("UtilController");
}
