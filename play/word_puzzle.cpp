// The initial-consonant word puzzle: slots, fifteen syllable tiles, the focus and the red hint tile.
#include <algorithm>

#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "play/game_window_controller.h"
#include "sound/sound_manager.h"

using engine::Engine;

namespace {

const char* const kConsonants[19] = {"ㄱ", "ㄲ", "ㄴ", "ㄷ", "ㄸ", "ㄹ", "ㅁ", "ㅂ", "ㅃ", "ㅅ",
                                     "ㅆ", "ㅇ", "ㅈ", "ㅉ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};

engine::Text* Label(engine::GameObject* button) {
    engine::GameObject* t = UtilController::getChildObject(button, "Text");
    if (!t || !t->GetComponent<engine::Text>()) throw std::runtime_error("button has no \"Text\" label");
    return t->GetComponent<engine::Text>();
}

}  // namespace

std::string GameWindowController::LabelOf(engine::GameObject* button) const { return Label(button)->text; }

void GameWindowController::makeQuest0() {
    UtilController* util = UtilController::instance;
    const SaveData& save = util->mySaveData;
    ExpMax = UtilController::calcLevelExp(std::max(save.level, 1));
    focusAnswerIndex = 0;
    textStageInfo->text = "[" + std::to_string(save.nowStage) + "판]";
    textQuizTitle->text = !NowQuestData.Title.empty()
                              ? "[" + NowQuestData.Title + "퀴즈]  " + std::to_string(gameStep + 1) + "/5"
                              : std::to_string(gameStep + 1) + "/5       ";
    textQuest0->text = NowQuestData.Quest;
    if (!NowQuestData.AdHint.empty()) {
        buttonAdHint0->SetActive(true);
        UtilController::SetButtonText(buttonAdHint0, util->GetString(E_STRING::HintAferAD));
    } else {
        buttonAdHint0->SetActive(false);
    }
    const std::vector<std::string> syllables = SplitCharacters(NowQuestData.Answer);
    const int length = static_cast<int>(syllables.size());
    std::string line;
    for (int i = 0; i < Globals::MAX_WORD_SIZE && i < length; ++i) {
        int k = std::clamp(UtilController::getOnset(syllables[i]), 0, 18);
        line += kConsonants[k];
        if (i < Globals::MAX_WORD_SIZE - 1) line += " ";
    }
    textOnset->text = line;
    for (int i = 0; i < Globals::MAX_WORD_SIZE; ++i) {
        engine::GameObject* slot = buttonAnswers0.at(static_cast<size_t>(i));
        UtilController::SetButtonText(slot, "");
        slot->SetActive(i < length);
    }
    // A new puzzle starts with no tile marked, even when a hint granted for the last one ends
    // its wait only now.
    ResetColorQuestButton();
    fillQuestButton();
}

void GameWindowController::fillQuestButton() {
    UtilController* util = UtilController::instance;
    Engine& e = Engine::Current();
    for (int i = 0; i < Globals::MAX_WORD_SIZE; ++i)
        buttonAnswers0.at(static_cast<size_t>(i))->GetComponent<engine::Image>()->sprite =
            i == focusAnswerIndex ? "Images/buttons/tileYellow_26" : "Images/buttons/tileYellow_25";

    const std::string s = SplitCharacters(NowQuestData.Answer).at(static_cast<size_t>(focusAnswerIndex));
    const int k = UtilController::getOnset(s);
    const std::string column = "data" + std::to_string(k);
    std::vector<std::string> candidates;
    for (int r = 0; r < Globals::MAX_CHECK_ONSET; ++r)
        candidates.push_back(CellText(util->hangulList.at(static_cast<size_t>(r)), column));

    // With fewer than fourteen usable cells the draw could never finish: top the list up from the
    // other consonants' cells, and say so.
    auto usable = [&] { return std::count_if(candidates.begin(), candidates.end(), [&](auto& c) { return c != s; }); };
    if (usable() < Globals::BUTTON_COUNT0 - 1) {
        e.log().Write("warning: too few tile candidates for \"" + s + "\"; using other consonants' syllables");
        for (int col = 0; col < 19 && usable() < Globals::BUTTON_COUNT0 - 1; ++col)
            for (int r = 0; r < Globals::MAX_CHECK_ONSET && usable() < Globals::BUTTON_COUNT0 - 1; ++r) {
                std::string extra = CellText(util->hangulList.at(static_cast<size_t>(r)), "data" + std::to_string(col));
                if (extra != s && std::find(candidates.begin(), candidates.end(), extra) == candidates.end())
                    candidates.push_back(extra);
            }
    }

    std::vector<std::string> labels(Globals::BUTTON_COUNT0);
    const int b = e.random().Range(0, Globals::BUTTON_COUNT0);
    labels[static_cast<size_t>(b)] = s;
    for (int i = 0; i < Globals::BUTTON_COUNT0; ++i) {
        if (i == b) continue;
        int j;
        do {
            j = e.random().Range(0, static_cast<int>(candidates.size()));
        } while (candidates.at(static_cast<size_t>(j)) == s);
        labels[static_cast<size_t>(i)] = candidates[static_cast<size_t>(j)];
        candidates.erase(candidates.begin() + j);
    }
    std::sort(labels.begin(), labels.end());
    for (int i = 0; i < Globals::BUTTON_COUNT0; ++i)
        UtilController::SetButtonText(buttonQuests0.at(static_cast<size_t>(i)), labels[static_cast<size_t>(i)]);
}

void GameWindowController::ButtonClickQuest0(int inIndex) {
    ResetColorQuestButton();
    std::string typed;
    if (inIndex >= 0) {
        const int length = static_cast<int>(SplitCharacters(NowQuestData.Answer).size());
        UtilController::SetButtonText(buttonAnswers0.at(static_cast<size_t>(focusAnswerIndex)),
                                      LabelOf(buttonQuests0.at(static_cast<size_t>(inIndex))));
        auto empty = [&](int i) { return LabelOf(buttonAnswers0.at(static_cast<size_t>(i))).empty(); };
        int next = -1;
        for (int i = focusAnswerIndex + 1; i < length && next < 0; ++i)
            if (empty(i)) next = i;
        for (int i = focusAnswerIndex - 1; i >= 0 && next < 0; --i)
            if (empty(i)) next = i;
        if (next >= 0) focusAnswerIndex = next;
        fillQuestButton();
        bool complete = true;
        for (int i = 0; i < length; ++i) {
            if (empty(i)) {
                complete = false;
                break;
            }
            typed += LabelOf(buttonAnswers0.at(static_cast<size_t>(i)));
        }
        PlaySoundEffect(E_EFFECT::word_select);
        if (!complete) return;
    }
    if (bAnswer) return;
    Verdict(NowQuestData.Answer == typed);
}

void GameWindowController::ButtonClickAnswer(int inIndex) {
    PlaySoundEffect(E_EFFECT::word_remove);
    focusAnswerIndex = inIndex;
    UtilController::SetButtonText(buttonAnswers0.at(static_cast<size_t>(inIndex)), "");
    fillQuestButton();
    ResetColorQuestButton();
}

// The red label alone would rest on colour: the tile also shows its mark, whose dark face keeps
// the red syllable readable.
static void ShowHintMark(engine::GameObject* tile, bool shown) {
    if (engine::GameObject* mark = UtilController::getChildObject(tile, "HintMark")) mark->SetActive(shown);
}

// Back to the colour the scene gives the labels (the design's plain black would not match the
// tiles' own brown).
void GameWindowController::ResetColorQuestButton() {
    for (int i = 0; i < Globals::BUTTON_COUNT0; ++i) {
        Label(buttonQuests0.at(static_cast<size_t>(i)))->color =
            tileLabelColours_.at(static_cast<size_t>(i));
        ShowHintMark(buttonQuests0.at(static_cast<size_t>(i)), false);
    }
}

void GameWindowController::HintOneWordQuest0(int inIndex) {
    Label(buttonQuests0.at(static_cast<size_t>(inIndex)))->color = {1, 0, 0, 1};
    ShowHintMark(buttonQuests0.at(static_cast<size_t>(inIndex)), true);
}
