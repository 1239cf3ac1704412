// Gold, experience and level-up: the payment of a right answer, the two flights, the bar fill and
// the level-up window.
#include <algorithm>

#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/ui/semantics.h"
#include "outreach/other_app_controller.h"
#include "play/game_window_controller.h"
#include "play/stage_pay.h"
#include "sound/sound_manager.h"

using engine::Engine;

// InitStage copies the result into addExp and the payments use that copy, so bDoubleExp has to be
// set before the stage is built.
float GameWindowController::getExpPerStep() {
    return ExpPerStep(UtilController::instance->mySaveData, bDoubleExp);
}

int GameWindowController::getGoldPerStep() {
    return GoldPerStep(UtilController::instance->mySaveData);
}

// Credits nothing itself. Each image flies first, and the amount is added when its flight ends, in
// EndExpAction for experience and EndGoldAction for gold.
void GameWindowController::addGoldExp() {
    if (addExp > 0) {
        UtilController::getChildObject(expImageTween, "ImageDouble")->SetActive(bDoubleExp);
        flyExp();
    }
    if (addGold >= 1) {
        UtilController::getChildObject(goldImageTween, "TextGold")
            ->GetComponent<engine::Text>()
            ->text = "";
        flyGold();
    }
}

void GameWindowController::flyExp() {
    expImageTween->SetActive(true);
    Engine::Current().MoveLocal(expImageTween, {expFirstPos.x, expFirstPos.y + 350, 0}, 1.0f,
                                engine::Ease::CubicIn, [this] { EndExpAction(); });
}

void GameWindowController::flyGold() {
    goldImageTween->SetActive(true);
    Engine::Current().MoveLocal(goldImageTween, {goldFirstPos.x - 280, goldFirstPos.y + 270, 0},
                                1.0f, engine::Ease::CubicIn, [this] { EndGoldAction(); });
}

// Puts the image back where Start recorded it, so the next flight sets out from the same place,
// and only now begins to pay the experience.
void GameWindowController::EndExpAction() {
    expImageTween->SetLocalPosition(expFirstPos);
    expImageTween->SetActive(false);
    StartCoroutine(SmoothSlider());
}

void GameWindowController::EndGoldAction() {
    goldImageTween->SetLocalPosition(goldFirstPos);
    goldImageTween->SetActive(false);
    SaveData& save = UtilController::instance->mySaveData;
    save.gold += addGold;
    save.currentStage().getGold += addGold;
    goldText->text = std::to_string(save.gold);
}

engine::Routine GameWindowController::SmoothSlider() {
    SaveData& save = UtilController::instance->mySaveData;
    // Pays in ten equal parts, one a frame, so the bar is seen to move: an addExp of 5 adds 0.5
    // each time. The stage's tally takes the whole amount at once. NextStep compares save.exp with
    // ExpMax, so the tenth part must be in before it runs.
    const float increment = addExp / 10.0f;
    save.currentStage().getExp += addExp;
    int counter = 0;
    do {
        save.exp += increment;
        ShowExpBar();
        co_await engine::NextFrame{};
        counter += 1;
    } while (counter < 10);
}

// After a level-up the bar empties and fills again, against the new level's length, to what was
// left over, so the window opens on the new level's bar and never on a full one.
engine::Routine GameWindowController::RollOverExpBar() {
    const SaveData& save = UtilController::instance->mySaveData;
    const float length = static_cast<float>(UtilController::calcLevelExp(std::max(save.level, 1)));
    auto* bar = expSlider->GetComponent<engine::Slider>();
    auto* value =
        UtilController::getChildObject(expSlider, "TextValue")->GetComponent<engine::Text>();
    constexpr int kFrames = 10;
    // Counts 0 to 10 inclusive, so the last pass lands on save.exp itself. With 30 left over and a
    // length of 120, the text runs 0, 3, 6 and so on to 30, and the bar stops at 0.25. Only the
    // display changes, not save.exp.
    for (int i = 0; i <= kFrames; ++i) {
        const float shown = save.exp * static_cast<float>(i) / kFrames;
        bar->value = length > 0 ? shown / length : 0;
        value->text = std::to_string(static_cast<int>(shown)) + " / " +
                      std::to_string(static_cast<int>(length));
        co_await engine::NextFrame{};
    }
}

bool GameWindowController::LevelUp() {
    UtilController* util = UtilController::instance;
    SaveData& save = util->mySaveData;
    // On false no window opens and NextStep carries on. On true NextStep returns, and play waits
    // for ClickCloseLevelUpWindow. The level has to be raised before RollOverExpBar starts, as
    // that measures the bar by save.level.
    if (!RaiseLevel(save, ExpMax)) return false;
    StartCoroutine(RollOverExpBar());
    levelUpPanel->SetActive(true);
    levelUpChar->SetActive(true);
    util->savePrefs();
    PlaySoundEffect(E_EFFECT::levelup);
    // Levels count from 1 and rows from 0, so level 1 reads row 0.
    const std::string name =
        CellText(util->motionInfoList.at(static_cast<size_t>(save.level - 1)), "cont 1");
    textLevelup->text =
        "[" + std::to_string(save.level) + "]" + util->GetString(E_STRING::NickName) + " " + name;
    if (newAnimator) newAnimator->SetInteger("motionNo", save.level);
    // A screen reader hears the window as it opens.
    engine::Engine::Current().platform().Announce(engine::ReadAloud(*levelUpPanel));
    return true;
}

void GameWindowController::ClickCloseLevelUpWindow() {
    levelUpPanel->SetActive(false);
    levelUpChar->SetActive(false);
    // Resumes the step that NextStep put off when the window opened. If the experience left over
    // fills the new bar as well, the next level-up opens from this call.
    NextStep();
}

void GameWindowController::ClickShare() {
    PlaySoundEffect(E_EFFECT::button);
    if (OtherAppController::instance) OtherAppController::instance->ShareStore();
}
