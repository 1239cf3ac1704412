// The initial-consonant word puzzle of a stage: its title lines and the verdict of a complete
// word; the slots, tiles, focus and red hint tile are the word board's.
#include <algorithm>

#include "data/util_controller.h"
#include "play/game_window_controller.h"
#include "play/word_board.h"
#include "sound/sound_manager.h"

WordBoard GameWindowController::board() {
    return WordBoard(buttonAnswers0, buttonQuests0, tileLabelColours_, NowQuestData.Answer,
                     focusAnswerIndex);
}

void GameWindowController::makeQuest0() {
    UtilController* util = UtilController::instance;
    const SaveData& save = util->mySaveData;
    ExpMax = UtilController::calcLevelExp(std::max(save.level, 1));
    focusAnswerIndex = 0;
    textStageInfo->text = "[" + std::to_string(save.nowStage) + "판]";
    textQuizTitle->text = !NowQuestData.Title.empty() ? "[" + NowQuestData.Title + "퀴즈]  " +
                                                            std::to_string(gameStep + 1) + "/5"
                                                      : std::to_string(gameStep + 1) + "/5       ";
    textQuest0->text = NowQuestData.Quest;
    if (!NowQuestData.AdHint.empty()) {
        buttonAdHint0->SetActive(true);
        UtilController::SetButtonText(buttonAdHint0, util->GetString(E_STRING::HintAferAD));
    } else {
        buttonAdHint0->SetActive(false);
    }
    textOnset->text = board().ConsonantLine();
    board().ShowEmptySlots();
    // A new puzzle starts with no tile marked, even when a hint granted for the last one ends
    // its wait only now.
    ResetColorQuestButton();
    fillQuestButton();
}

void GameWindowController::fillQuestButton() { board().Fill(); }

void GameWindowController::ButtonClickQuest0(int inIndex) {
    ResetColorQuestButton();
    std::string typed;
    if (inIndex >= 0) {
        const WordBoard::Placed placed = board().Place(inIndex);
        typed = placed.typed;
        PlaySoundEffect(E_EFFECT::word_select);
        if (!placed.complete) return;
    }
    if (bAnswer) return;
    Verdict(NowQuestData.Answer == typed);
}

void GameWindowController::ButtonClickAnswer(int inIndex) {
    PlaySoundEffect(E_EFFECT::word_remove);
    board().Clear(inIndex);
    ResetColorQuestButton();
}

void GameWindowController::ResetColorQuestButton() { board().ResetColours(); }

void GameWindowController::HintOneWordQuest0(int inIndex) { board().Mark(inIndex); }
