// The upgrade screen's read-out: the upgrade level and what the next upgrade will cost. Buying is
// not open yet, so the screen only shows the numbers.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class EnchantInfo : public engine::Behaviour {
public:
    engine::GameObject* textLevel = nullptr;
    engine::GameObject* textCost = nullptr;

    void Start() override;

    static void Register(engine::Registry& registry);
};
