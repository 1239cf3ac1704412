// The progress formulas: the experience that completes a level, the gold of the next upgrade, and
// what a stage pays.
#include <cmath>

#include "data/util_controller.h"

float UtilController::calcLevelExp(int InLevel) {
    const int t = (50 * InLevel - 50) / 49;
    return std::pow(static_cast<float>(t), 2.5f) * 10.0f + 100.0f;
}

int UtilController::calcNeedGold(int InLevel) {
    return static_cast<int>(std::pow(1.07f, static_cast<float>(InLevel)) * 93.0f + 1.0f - 50.0f);
}

float UtilController::getLevelExp() const {
    return StageExpAt(mySaveData.level, mySaveData.enchatExpLevel);
}

int UtilController::getLevelGold() const { return StageGold(); }
