// Four-choice and two-choice questions.
#include <algorithm>

#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "play/game_window_controller.h"
#include "play/questions.h"

namespace {

// The question stands under its picture; without one it takes the picture's place too, so it
// starts where the eye does instead of low on an empty screen. Its bottom edge never moves.
void PlaceQuestion(const engine::GameObject* picture, engine::GameObject* question,
                   bool hasPicture) {
    constexpr float kGap = 15;
    // Positions are negative downwards, so negating y gives the distance from the top. With the
    // picture at y -100 and 300 high, and the question ending at 600, top is 100 + 300 + 15 = 415
    // and the height 185; without a picture, top is 100 and the height 500.
    const float pictureTop = -picture->localPosition().y;
    // The bottom comes from the question's present rectangle, and the new top and height add up to
    // it again, so placing one question after another does not drift.
    const float bottom = -question->localPosition().y + question->height();
    const float top = hasPicture ? pictureTop + picture->height() + kGap : pictureTop;
    question->SetRect({question->localPosition().x, top, question->width(), bottom - top});
}

}  // namespace

void GameWindowController::ShowChoiceCommon(engine::GameObject* image, engine::Text* text,
                                            engine::GameObject* adHint) {
    UtilController* util = UtilController::instance;
    // A saved level below 1 counts as level 1.
    ExpMax = UtilController::calcLevelExp(std::max(util->mySaveData.level, 1));
    focusAnswerIndex = 0;
    // Both start hidden and come back only if the question has them, so nothing stays from the
    // question before.
    image->SetActive(false);
    text->gameObject()->SetActive(false);
    if (!NowQuestData.Image.empty()) {
        image->SetActive(true);
        const std::string path = "Images/QuizData/" + NowQuestData.Image;
        // A missing picture loads as none.
        auto* picture = image->GetComponent<engine::Image>();
        picture->sprite = engine::Engine::Current().resources().FindSprite(path) ? path : "";
        // A screen reader hears what the picture shows.
        picture->description = PictureDescription();
    }
    if (!NowQuestData.Quest.empty()) {
        text->gameObject()->SetActive(true);
        text->text = "[문제] " + NowQuestData.Quest;
    }
    PlaceQuestion(image, text->gameObject(), !NowQuestData.Image.empty());
    if (!NowQuestData.AdHint.empty()) {
        adHint->SetActive(true);
        UtilController::SetButtonText(adHint, util->GetString(E_STRING::HintAferAD));
    } else {
        adHint->SetActive(false);
    }
}

std::string GameWindowController::PictureDescription() const {
    if (NowQuestData.Image.empty()) return {};
    const auto& descriptions = UtilController::instance->pictureDescriptions;
    const auto it = descriptions.find(NowQuestData.Image);
    return it == descriptions.end() ? std::string() : "그림: " + it->second;
}

void GameWindowController::makeQuest1() {
    ShowChoiceCommon(imageQuest1, textQuest1, buttonAdHint1);
    // Labels and answer number must come from the same shuffle: ButtonClickQuest1 compares the
    // pressed index with AnswerNo, so an old number would judge the wrong button.
    const ShuffledChoices shown =
        ShuffleChoices(NowQuestData.questButtonList, engine::Engine::Current().random());
    NowQuestData.AnswerNo = shown.answerNo;
    for (int p = 0; p < Globals::BUTTON_COUNT1; ++p)
        UtilController::SetButtonText(buttonQuests1.at(static_cast<size_t>(p)),
                                      shown.labels.at(static_cast<size_t>(p)));
}

// Unlike makeQuest1, this neither shuffles nor labels its buttons, so the index a press sends
// still matches Answer.
void GameWindowController::makeQuest2() {
    ShowChoiceCommon(imageQuest2, textQuest2, buttonAdHint2);
}

void GameWindowController::ButtonClickQuest1(int inIndex) {
    if (bAnswer) return;
    Verdict(inIndex == NowQuestData.AnswerNo);
}

void GameWindowController::ButtonClickQuest2(int inIndex) {
    if (bAnswer) return;
    // The index is compared as decimal text: 1 matches "1" but not "01".
    Verdict(std::to_string(inIndex) == NowQuestData.Answer);
}
