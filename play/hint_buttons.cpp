/*
 * Spaces out the advert checks with a countdown and sets from their result whether the two hint
 * buttons take presses.
 */
#include "play/hint_buttons.h"

#include "engine/ui/widgets.h"
#include "outreach/ad_mob_manager.h"

namespace hint_buttons {

bool CheckDue(float& countdown, float dt) {
    countdown -= dt;
    if (countdown > 0) return false;
    // Restarts at the full interval; an overshoot, say 0.02 below zero, is not carried over.
    countdown = kCheckSeconds;
    return true;
}

void Enable(engine::GameObject* textHint, bool textHintShown, engine::GameObject* oneSyllable,
            const ADMobManager* ads) {
    textHint->GetComponent<engine::Button>()->interactable =
        textHintShown || (ads && ads->isLoadInterstitial());
    oneSyllable->GetComponent<engine::Button>()->interactable = ads && ads->isLoadReward();
}

}  // namespace hint_buttons
