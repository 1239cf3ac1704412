// A window that shows the debug text the utility service collects; it only displays it.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class UtilController;

class DebugWindowController : public engine::SceneSingleton<DebugWindowController> {
public:
    engine::GameObject* debugWindow = nullptr;
    engine::GameObject* textDebug = nullptr;
    // The control that opens the window, shown only while the ad manager runs in test mode (the
    // only time the window has anything to show).
    engine::GameObject* debugControl = nullptr;
    UtilController* utilController = nullptr;  // the service that collects the text

    void Awake() override { RegisterInstance(); }
    void Start() override;
    void SetPopupWindow();
    void ClickButtonClose();

    static void Register(engine::Registry& registry);
};
