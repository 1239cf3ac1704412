// The play scene's small table-driven dialog: a popup kind selects a row of the popup table.
#pragma once

#include <array>

#include "data/globals.h"
#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}
class GameWindowController;

class PopupWindowController : public engine::SceneSingleton<PopupWindowController> {
public:
    GameWindowController* gameWindowController = nullptr;  // the stage whose hints it sells
    engine::GameObject* popupWindow = nullptr;
    int MAX_TEXT = 3;
    int PopupKind = 0;
    std::array<engine::GameObject*, 3> PopupText{};

    void Awake() override { RegisterInstance(); }
    void Start() override;
    void SetPopupWindow(E_POPUPWIN index);
    void ClickOK();
    void ClickYes();
    void ClickNo();

    static void Register(engine::Registry& registry);
};
