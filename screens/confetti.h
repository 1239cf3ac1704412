// The ending's confetti: paper pieces that fall, sway and turn over the whole screen, for ever.
// Each piece's place is a function of the time it is drawn at, so the pieces cost nothing between
// frames and take no random numbers from the game.
#pragma once

#include "engine/ui/drawable.h"

namespace engine {
class Registry;
}

class Confetti : public engine::Drawable {
public:
    int pieces = 48;
    // The pieces as they are at `seconds` in the object's rectangle.
    void DrawAt(double seconds, const engine::Rect& rect, engine::DisplayList& list) const;
    void Draw(const engine::Rect& rect, engine::DisplayList& list) const override;

    // "confetti": {"pieces": N} on an object with a rectangle.
    static void Register(engine::Registry& registry);
};
