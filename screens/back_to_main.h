// Navigation for the plain screens (Enchant, Creator): a back button and the Back key lead to
// the main menu.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class SoundManager;

class BackToMain : public engine::Behaviour {
public:
    SoundManager* soundManager = nullptr;

    void Update() override;
    void ClickBack();

    static void Register(engine::Registry& registry);
};
