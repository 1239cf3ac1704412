/*
 * Works out one step's share of what the current stage still owes and applies level-ups to the
 * caller's save record.
 */
#include "play/stage_pay.h"

#include <algorithm>

namespace {

const Stage& CurrentStage(const SaveData& save) {
    // Stages count from 1: stage 3 reads index 2, while 0 reads index 0 and a number past the
    // array throws.
    return save.stageArray.at(static_cast<size_t>(std::max(save.nowStage - 1, 0)));
}

}  // namespace

float ExpPerStep(const SaveData& save, bool doubled) {
    float e = StageExpAt(save.level, save.enchatExpLevel) - CurrentStage(save).getExp;
    e = e / static_cast<float>(Globals::MAX_STEP);
    if (e < 0) e = 0;
    return doubled ? e + e : e;
}

int GoldPerStep(const SaveData& save) {
    const int g = (StageGold() - CurrentStage(save).getGold) / Globals::MAX_STEP;
    return g < 0 ? 0 : g;
}

bool RaiseLevel(SaveData& save, float expMax) {
    save.levelUpNotice = true;
    if (save.level > Globals::MAX_LEVEL) return false;
    save.level += 1;
    save.exp -= expMax;
    return true;
}
