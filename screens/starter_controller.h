// The start-up scene: a short title card, then the main menu; the Back key leaves the app.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class StarterController : public engine::SceneSingleton<StarterController> {
public:
    float motionTime = 1.0f;
    int delayCount = 0;
    bool bLoad = false;

    // How long the title card stays before the main menu loads.
    static constexpr float kTitleSeconds = 0.5f;

    void Awake() override { RegisterInstance(); }
    void Update() override;

    static void Register(engine::Registry& registry);

private:
    double titleStart_ = -1;
    bool mainRequested_ = false;
};
