// The save record and its file: read once at start, written whole after each change, cleared on
// request; a run whose progress cannot be kept says so once.
#include "data/player_settings.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/services/record_file.h"

using engine::Engine;

void UtilController::loadPrefs() {
    Engine& e = Engine::Current();
    engine::SaveStorage& storage = e.storage();
    mySaveData = SaveData();
    std::vector<std::string> notes;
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
        case engine::RecordRead::Outcome::Held:
            e.log().Write(read.line + ", playing from a new record");
            TellUnsaved(kUnreadableNotice);
            break;
        case engine::RecordRead::Outcome::SetAside:
            e.log().Write(read.line + ", starting from a new record");
            break;
    }
    if (!e.prefs().problem().empty()) e.log().Write(e.prefs().problem());
    player_settings::Load();
    if (mySaveData.lastStep < 0 || mySaveData.lastStep > 4) mySaveData.lastStep = 0;
}

void UtilController::TellUnsaved(const char* text) {
    if (toldUnsaved_) return;
    toldUnsaved_ = true;
    Engine::Current().ShowLastingNotice(text);
}

bool UtilController::savePrefs() {
    Engine& e = Engine::Current();
    engine::SaveStorage& storage = e.storage();
    std::string error;
    bool saved = false;
    if (!asRead_.empty() && !storage.Held(identifier)) {
        const std::string copy = identifier + ".before-" + engine::FileStamp();
        if (storage.Exists(copy) || !storage.Write(copy, asRead_, &error)) {
            error = "the file as it was read could not be kept beside (" +
                    (error.empty() ? copy + " exists" : error) + "), so it is not written over";
        } else {
            e.log().Write("save file " + identifier + ": kept as it was read as " + copy +
                          ", before the first save writes the replaced fields");
            asRead_.clear();
        }
    }
    if (asRead_.empty() || storage.Held(identifier))
        saved = storage.Write(identifier, SaveDataToFile(mySaveData), &error);
    // A held file was reported once at start; each save of the run failing on it says nothing new.
    if (saved) {
        lastSaveError_.clear();
        sameSaveErrors_ = 0;
    } else if (!storage.Held(identifier)) {
        // One line for a failure, then a count at 10, 100, 1000 ... of the same failure.
        if (error == lastSaveError_) {
            ++sameSaveErrors_;
            for (long n = 10; n > 0 && n <= sameSaveErrors_; n *= 10)
                if (n == sameSaveErrors_)
                    e.log().Write("save failed again, " + std::to_string(n) +
                                  " times in all: " + error);
        } else {
            lastSaveError_ = error;
            sameSaveErrors_ = 1;
            e.log().Write("save failed: " + error);
        }
        TellUnsaved(kUnsavedNotice);
    }
    e.prefs().SetInt("OptionMusic", Globals::nOptionMusic);
    e.prefs().SetInt("OptionEffect", Globals::nOptionEffect);
    return saved;
}

void UtilController::clearPrefs() {
    Engine& e = Engine::Current();
    e.storage().DeleteRecords(recordFiles);
    e.prefs().Reload();
    e.log().Write("Delete All Data Of SaveData!!");
}

void UtilController::setStageQuizData() {
    if (mySaveData.bStageQuizData) return;
    for (int s = 0; s < Globals::MAX_STAGE; ++s)
        for (int b = 0; b < Globals::MAX_STEP; ++b)
            mySaveData.stageArray.at(s).quizIndexList.at(b) = s * Globals::MAX_STEP + b;
    mySaveData.bStageQuizData = true;
    savePrefs();
}
