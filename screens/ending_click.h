// The ending screen's tap object: a tap anywhere on it returns to the main menu.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class EndingClick : public engine::Behaviour {
public:
    bool WantsTaps() const override { return true; }
    void OnTap() override;

    static void Register(engine::Registry& registry);
};
