// The character's tap behaviour: a tap (or an idle replay) performs the chosen motion again.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/components.h"

namespace engine {
class Registry;
}

class CharacterClick : public engine::Behaviour {
public:
    engine::Animator* newAnimator = nullptr;

    bool WantsTaps() const override { return true; }
    void OnTap() override { ReplayMotion(); }
    void ReplayMotion();

    static void Register(engine::Registry& registry);

private:
    engine::Routine SetMotion();
};
