/*
 * Opens one shared dialog over the play scene, fills it from a table row and carries out what its
 * Yes button confirms. Start has to find the text lines before SetPopupWindow can write to them.
 * SetPopupWindow keeps the kind in PopupKind, and ClickYes reads it later to choose between paying
 * gold and asking for a rewarded ad. No and OK just close the window. While it is active,
 * GameWindowController::Update holds the wait that follows a verdict.
 */
#include "play/popup_window_controller.h"

#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "engine/ui/semantics.h"
#include "engine/ui/widgets.h"
#include "outreach/ad_mob_manager.h"
#include "play/game_window_controller.h"
#include "sound/sound_manager.h"

void PopupWindowController::Start() {
    // MAX_TEXT must not exceed the three slots of PopupText: at() throws past the end.
    for (int i = 0; i < MAX_TEXT; ++i)
        PopupText.at(static_cast<size_t>(i)) =
            UtilController::getChildObject(popupWindow, "Text" + std::to_string(i));
}

void PopupWindowController::SetPopupWindow(E_POPUPWIN index) {
    PopupKind = static_cast<int>(index);
    popupWindow->SetActive(true);
    // The enum value is the row index, so the order of E_POPUPWIN and of the table rows must
    // agree; a value past the last row throws from at().
    const CsvRow& row =
        UtilController::instance->popupWindowList.at(static_cast<size_t>(PopupKind));
    engine::Locale& locale = engine::Engine::Current().locale();
    int32_t box = 0, buttons = 0;
    if (!locale.ParseInt32(CellText(row, "Box Type"), box))
        throw std::runtime_error("\"Box Type\" is not an integer");
    if (!locale.ParseInt32(CellText(row, "Button Type"), buttons))
        throw std::runtime_error("\"Button Type\" is not an integer");
    (void)CellText(row, "Title");
    for (int i = 0; i < MAX_TEXT; ++i) PopupText.at(static_cast<size_t>(i))->SetActive(false);
    for (int j = 0; j < MAX_TEXT; ++j) {
        engine::GameObject* line = PopupText.at(static_cast<size_t>(j));
        line->SetActive(true);
        line->GetComponent<engine::Text>()->text = CellText(row, "Text" + std::to_string(j));
    }
    auto button = [this](const char* name) {
        return UtilController::getChildObject(popupWindow, name);
    };
    // The window is reused, so the buttons of the previous kind are hidden first. Button type 1
    // then shows Yes and No, 0 shows OK, and another number leaves all three hidden.
    button("ButtonYes")->SetActive(false);
    button("ButtonNo")->SetActive(false);
    button("ButtonOK")->SetActive(false);
    if (buttons == 1) {
        button("ButtonYes")->SetActive(true);
        button("ButtonNo")->SetActive(true);
    } else if (buttons == 0) {
        button("ButtonOK")->SetActive(true);
    }
    // A screen reader hears the window as it opens.
    engine::Engine::Current().platform().Announce(engine::ReadAloud(*popupWindow));
}

static void ButtonSound() { PlaySoundEffect(E_EFFECT::button); }

void PopupWindowController::ClickOK() {
    ButtonSound();
    popupWindow->SetActive(false);
}

void PopupWindowController::ClickNo() {
    ButtonSound();
    popupWindow->SetActive(false);
}

void PopupWindowController::ClickYes() {
    ButtonSound();
    switch (static_cast<E_POPUPWIN>(PopupKind)) {
        case E_POPUPWIN::oneword_by_gold: {
            SaveData& save = UtilController::instance->mySaveData;
            save.gold -= Globals::HINT_GOLD;
            GameWindowController* play = gameWindowController;
            // The label holds its own copy of the amount, so it is rewritten once the price has
            // come off save.gold.
            play->goldText->text = std::to_string(save.gold);
            play->rewardOneWordByAD(true);
            popupWindow->SetActive(false);
            break;
        }
        case E_POPUPWIN::oneword_by_adview:
            popupWindow->SetActive(false);
            ADMobManager::instance->ShowReward(E_REWARD::oneword_by_reward);
            break;
        case E_POPUPWIN::hint_by_adview:
            popupWindow->SetActive(false);
            ADMobManager::instance->ShowReward(E_REWARD::viewhint_by_reward);
            break;
        // A kind without a case of its own gets the click sound only, and the window stays open.
        default:
            break;
    }
}

void PopupWindowController::Register(engine::Registry& registry) {
    registry.Register<PopupWindowController>("PopupWindowController")
        .Link("gameWindowController", &PopupWindowController::gameWindowController)
        .Field("popupWindow", &PopupWindowController::popupWindow)
        .Handler("ClickOK", &PopupWindowController::ClickOK)
        .Handler("ClickYes", &PopupWindowController::ClickYes)
        .Handler("ClickNo", &PopupWindowController::ClickNo)
        .Handler("SetPopupWindow", &PopupWindowController::SetPopupWindow);
}
