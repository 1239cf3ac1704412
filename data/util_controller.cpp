#include "data/util_controller.h"

#include "data/player_settings.h"
#include "engine/core/engine.h"
#include "engine/scene/registry.h"

using engine::Engine;

void UtilController::Awake() {
    if (!ClaimService()) return;
    if (!readCSV()) return;
    loadPrefs();
    if (afterLoad) afterLoad(*this);
    player_settings::ApplyTextSize();
    calcStage();
    setStageQuizData();
    Engine::Current().platform().SetTargetFrameRate(60);
}

void UtilController::DebugString(const std::string& inStr) {
    if (adTestMode()) strDebug += inStr + "\n";
}

void UtilController::Register(engine::Registry& registry) {
    registry.Register<UtilController>("UtilController");
}
