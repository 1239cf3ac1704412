// The ending screen: the Back key returns to the main menu.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class EndingWindowController : public engine::SceneSingleton<EndingWindowController> {
public:
    void Awake() override { RegisterInstance(); }
    void Update() override { checkBackButton(); }

    static void Register(engine::Registry& registry);

private:
    void checkBackButton();
};
