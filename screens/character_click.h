// The character's tap behaviour: a tap (or an idle replay) performs the chosen motion again, or,
// where a screen shows another motion (the motion viewer), the one it shows.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/components.h"

namespace engine {
class Registry;
}

class UtilController;

class CharacterClick : public engine::Behaviour {
public:
    engine::Animator* newAnimator = nullptr;
    UtilController* utilController = nullptr;  // whose save holds the chosen motion
    // The motion to perform instead of the chosen one; 0 performs nothing. Unset: the chosen one.
    std::function<int()> motionShown;

    bool WantsTaps() const override { return true; }
    void OnTap() override { ReplayMotion(); }
    void ReplayMotion();

    static void Register(engine::Registry& registry);

private:
    engine::Routine SetMotion(int motion);
};
