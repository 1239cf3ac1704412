// The play scene's window between two stages: the win, and the chance and review offers.
#pragma once

#include "data/globals.h"
#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}
class GameWindowController;

class ResultWindowController : public engine::SceneSingleton<ResultWindowController> {
public:
    GameWindowController* gameWindowController = nullptr;  // the stage it leads from and into
    engine::GameObject* resultWindow = nullptr;
    engine::GameObject* resultWin = nullptr;
    engine::GameObject* resultLose = nullptr;
    engine::GameObject* resultChance = nullptr;
    engine::GameObject* resultReview = nullptr;
    E_RESULT stageResult = E_RESULT::win;

    void Awake() override { RegisterInstance(); }
    void SetResultWindow(E_RESULT InResult);
    void ClickYes();
    void ClickNo();

    static void Register(engine::Registry& registry);

private:
    void NextStage();
};
