// Full-screen or strip overlays drawn above the scene (advertisements). A modal overlay takes all
// input while shown, the Back key included.
#pragma once

#include <vector>

#include "engine/core/display_list.h"

namespace engine {

class Overlay {
public:
    virtual ~Overlay() = default;
    virtual bool Visible() const = 0;
    // True while it takes all input.
    virtual bool Modal() const = 0;
    // For non-modal overlays: whether a press at (x, y) lands on it.
    virtual bool Covers(float /*x*/, float /*y*/) const { return false; }
    // Drawn on a screen of this shape; presses come in the same units until the next Draw or
    // Place.
    virtual void Draw(DisplayList& list, const Screen& screen) = 0;
    // Laid out on a screen of this shape without drawing (a frame nobody paints).
    virtual void Place(const Screen& /*screen*/) {}
    virtual void Press(float x, float y) = 0;
    // The rectangles where a press does something (its buttons), for readers and the keyboard.
    virtual std::vector<Rect> PressableRects() const { return {}; }
    virtual void Back() {}
    // Game time passes for the overlay (countdowns).
    virtual void Advance(float /*dt*/) {}
};

}  // namespace engine
