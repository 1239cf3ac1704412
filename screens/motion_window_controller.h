// The motion viewer: page through the character's motions, watch the unlocked ones, choose one for
// the main menu's character.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/components.h"

namespace engine {
class Registry;
}

class SoundManager;
class UtilController;

class MotionWindowController : public engine::SceneSingleton<MotionWindowController> {
public:
    engine::GameObject* motionWindow = nullptr;
    engine::GameObject* myChar = nullptr;
    engine::GameObject* DirectLight = nullptr;
    engine::Animator* newAnimator = nullptr;
    engine::GameObject* TextMotion0 = nullptr;
    engine::GameObject* TextMotion1 = nullptr;
    engine::GameObject* buttonChoice = nullptr;
    UtilController* utilController = nullptr;  // the motion table and the save's level and choice
    SoundManager* soundManager = nullptr;
    // Counts from 1. Start replaces this value with the saved motion.
    int nSelectMotion = 1;
    // Time left until the idle replay, refilled by each replay and each new label.
    float motionTime;

    MotionWindowController();

    void Awake() override { RegisterInstance(); }
    void Start() override;
    void Update() override;

    void ClickPrevMotion();
    void ClickNextMotion();
    void ClickChoiceWindow();
    void ClickCloseWindow();

    static void Register(engine::Registry& registry);

private:
    // Runs across frames, so several may overlap when the player pages quickly.
    engine::Routine SetMotion(int InMotion);
    void SetMotionText(int InMotion);
    void checkBackButton();
    void SetLight(bool on);
};
