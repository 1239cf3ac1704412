// The run-long data and utility service: the five tables, the save record and its file, the
// progress formulas and small helpers every screen uses.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/csv_reader.h"
#include "data/globals.h"
#include "data/save_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/types.h"

namespace engine {
class Registry;
}

class UtilController : public engine::RunLongService<UtilController> {
public:
    using SaveData = ::SaveData;
    using Stage = ::Stage;

    static inline std::string identifier = "mySave.dat";
    // Every file the game keeps in its data folder under a name of its own (the save, the options,
    // the daily results): the only names it ever deletes.
    static inline const std::vector<std::string> recordFiles = {"mySave.dat", "prefs.json",
                                                                "daily.json"};
    static inline int nShootNo = 0;
    // Whether the build runs in advertisement test mode; the ad manager installs its answer.
    static inline std::function<bool()> adTestMode = [] { return false; };

    CsvTable popupWindowList;
    CsvTable quizData;
    CsvTable motionInfoList;
    CsvTable stringList;
    CsvTable hangulList;
    // What a screen reader hears of each question picture, by its file name.
    std::map<std::string, std::string> pictureDescriptions;
    SaveData mySaveData;
    std::string strDebug;

    void Awake() override;
    // Called once the save is read at start, with the service that read it (the daily set
    // settles a pay left owed).
    static inline void (*afterLoad)(UtilController& util) = nullptr;

    // Reads the five tables and the pictures' descriptions; false (and the run ends with a
    // message) when one cannot be read.
    bool readCSV();
    std::string GetString(E_STRING index) const;
    static int getOnset(const std::string& hanChar);
    static engine::GameObject* getChildObject(engine::GameObject* parent,
                                              const std::string& withName);
    static void SetButtonText(engine::GameObject* button, const std::string& str);
    static engine::Color GetColorByString(const std::string& InColor);
    static std::string GetThousandCommaText(int data);
    void DebugString(const std::string& inStr);
    static bool CheckBackButton();
    // Kept as the game's design has it: takes no screenshot.
    void ScreenShot() {}

    // Save record and file.
    void loadPrefs();
    // False when the record could not be written (the reason is logged, and the player told once
    // on screen that this run is not being saved).
    bool savePrefs();
    void clearPrefs();
    void setStageQuizData();
    // Called at creation as the design asks; it changes nothing.
    void calcStage() {}

    // Progress formulas.
    static float calcLevelExp(int InLevel);
    static int calcNeedGold(int InLevel);
    float getLevelExp() const;
    int getLevelGold() const;
    int getStageHintGold() const { return Globals::HINT_GOLD; }

    static void Register(engine::Registry& registry);

    // What the player is told, once a run, when the progress of the run cannot be kept.
    static inline const char* const kUnreadableNotice =
        "저장된 기록을 읽지 못했어요.\n이번에는 진행 상황이 저장되지 않아요.";
    static inline const char* const kUnsavedNotice =
        "기록을 저장하지 못했어요.\n이번에는 진행 상황이 저장되지 않아요.";

private:
    // Says once on screen that this run is not being saved.
    void TellUnsaved(const char* text);
    bool toldUnsaved_ = false;
    std::string lastSaveError_;  // the last failure, said once and then counted
    long sameSaveErrors_ = 0;
    std::string asRead_;  // the file as read, while its fields replaced at load are unsaved
};
