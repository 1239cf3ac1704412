// A component that draws itself into the display list (the 3D character, custom widgets).
#pragma once

#include "engine/core/display_list.h"
#include "engine/core/game_object.h"

namespace engine {

class Drawable : public Component {
public:
    // `rect` is the object's laid-out rectangle on the canvas.
    virtual void Draw(const Rect& rect, DisplayList& list) const = 0;
};

}  // namespace engine
