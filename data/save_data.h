// The player's whole progress and its save-file form: compact JSON after a UTF-8 byte-order mark,
// members in declaration order, everything above U+007F escaped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/globals.h"

struct Stage {
    bool clear = false;
    int getGold = 0;
    float getExp = 0;
    std::vector<int> quizIndexList = std::vector<int>(Globals::MAX_STAGE, -1);

    friend bool operator==(const Stage&, const Stage&) = default;
};

// The member names are the save file's keys, spelling included (`enchatExpLevel`): renaming one
// loses that field of every existing save.
struct SaveData {
    SaveData() { init(); }
    // Every field to its default, with MAX_STAGE new stage entries.
    void init();

    std::string LastGameTime;
    int level = 1;
    int motion = 1;
    int gold = 0;
    float exp = 0;
    int nowStage = 1;
    int lastStage = 1;
    int enchatExpLevel = 1;  // sic: the file's key
    bool levelUpNotice = false;
    bool bStageQuizData = false;
    std::vector<Stage> stageArray;
    int version = 0;
    int lastStep = 0;
    // The last day of the daily set whose pay this record holds (YYYY-MM-DD), so a day is never
    // paid twice; written only once a day has been paid.
    std::string dailyPaid;

    // The stage entry being played: index max(nowStage - 1, 0).
    Stage& currentStage() { return stageArray.at(static_cast<size_t>(std::max(nowStage - 1, 0))); }

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

// What a stage pays in all, in experience, at a level and an experience upgrade level.
float StageExpAt(int level, int enchantLevel);
// What a stage pays in all, in gold, at any level.
constexpr int StageGold() { return Globals::MAX_STEP * Globals::STEP_GOLD; }

// The file's bytes for a record.
std::string SaveDataToFile(const SaveData& data);
// Gold stays within this bound either way, so no payment or price can overflow it.
constexpr int kGoldBound = 999'999'999;

// Reads a file's bytes over the default record, every field brought into the range the game's
// tables and screens hold; a value that does not fit its field's type keeps the default. Each
// field that was changed adds one line to `notes`. Nothing when the text is not a JSON object.
std::optional<SaveData> SaveDataFromFile(const std::string& bytes, std::string* error = nullptr,
                                         std::vector<std::string>* notes = nullptr);
// A string in the file's escaping (with the surrounding quotes).
std::string EscapeSaveString(const std::string& utf8);
// A float widened to double, up to 15 significant digits, ".0" added to a whole number.
std::string FormatSaveFloat(float value);
