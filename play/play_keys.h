// Keyboard shortcuts of quiz play, beside the focus keys every screen has: 1 to 4 press the four
// choices, O and X (the same keys as ㅐ and ㅌ) the two buttons of an O/X question, Backspace
// empties the last filled slot of the word puzzle, and a syllable typed through the text input
// presses the tile that shows it. Each press goes to the button as a tap would, and only where a
// tap could reach it (never under a window or an advertisement).
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class GameObject;
class Registry;
}  // namespace engine

class PlayKeys : public engine::Behaviour {
public:
    void Update() override;

    static void Register(engine::Registry& registry);

private:
    static void PressIfReachable(engine::GameObject* button);
};
