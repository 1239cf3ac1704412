// A window that shows the debug text the utility service collects; it only displays it.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class DebugWindowController : public engine::SceneSingleton<DebugWindowController> {
public:
    engine::GameObject* debugWindow = nullptr;
    engine::GameObject* textDebug = nullptr;

    void Awake() override { RegisterInstance(); }
    void Start() override;
    void SetPopupWindow();
    void ClickButtonClose();

    static void Register(engine::Registry& registry);
};
