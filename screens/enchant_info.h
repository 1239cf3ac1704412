// The upgrade screen's read-out: the upgrade level and what the next upgrade will cost. Buying is
// not open yet, so the screen only shows the numbers.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class UtilController;

class EnchantInfo : public engine::Behaviour {
public:
    engine::GameObject* textLevel = nullptr;
    engine::GameObject* textCost = nullptr;
    UtilController* utilController = nullptr;  // whose save holds the upgrade level

    void Start() override;

    static void Register(engine::Registry& registry);
};
