// Stage selection: five pages of twenty stage buttons in three looks; choosing a stage saves it
// as the current one and opens play.
#pragma once

#include <vector>

#include "data/globals.h"
#include "engine/core/behaviour.h"

namespace engine {
class Registry;
}

class SoundManager;
class UtilController;

class StageWindowController : public engine::SceneSingleton<StageWindowController> {
public:
    engine::GameObject* stageWindow = nullptr;
    UtilController* utilController = nullptr;  // whose save says which stages are open
    SoundManager* soundManager = nullptr;
    int NowPage = 0;
    std::vector<engine::GameObject*> StageInfoButton =
        std::vector<engine::GameObject*>(Globals::MAX_PAGE_PER_STAGE, nullptr);

    void Awake() override { RegisterInstance(); }
    void Start() override;
    void Update() override { checkBackButton(); }

    void StageSelectBtn(int inStageNo);
    void StageExitBtn();
    void StagePrevBtn();
    void StageNextBtn();

    static void Register(engine::Registry& registry);

private:
    static constexpr int kLastPage = Globals::MAX_STAGE / Globals::MAX_PAGE_PER_STAGE - 1;
    void SetStageInfo();
    void checkBackButton();
};
