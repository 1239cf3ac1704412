// The two hint buttons of a word puzzle, alike in stage play and the daily set: each takes a press
// while its advert can be shown, checked every few seconds; the text hint, once shown, takes
// presses for good, since it is read on its button at full strength and a press opens its panel
// again.
#pragma once

namespace engine {
class GameObject;
}
class ADMobManager;

namespace hint_buttons {

inline constexpr float kCheckSeconds = 3;

// Counts `countdown` down by `dt`; when it has run out, starts it again and says so.
bool CheckDue(float& countdown, float dt);

// Lets each button take presses as above; no ad manager loads no advert.
void Enable(engine::GameObject* textHint, bool textHintShown, engine::GameObject* oneSyllable,
            const ADMobManager* ads);

}  // namespace hint_buttons
