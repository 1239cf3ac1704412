// Keyboard play over what the last frame drew: the arrow keys and Tab move a focus over the
// pressable elements, Enter and Space press the focused one, and a ring shows where it is. The
// core calls it; engine/ui/ supplies it (it knows the widgets).
#pragma once

#include <memory>

#include "engine/core/display_list.h"
#include "engine/core/input.h"

namespace engine {

class Engine;
class GameObject;

class KeyFocus {
public:
    virtual ~KeyFocus() = default;
    // Moves or presses for the navigation keys among this frame's presses, taking those it used.
    virtual void HandleKeys(Input& input) = 0;
    // A pointer was used: the ring hides until the next key.
    virtual void PointerUsed() = 0;
    // Appends the ring around the focused element, while it shows.
    virtual void Draw(DisplayList& list) = 0;
    // Moves the focus to `element` (the page's focus went there) without showing the ring.
    virtual void FocusOn(const GameObject* element) = 0;
    // The element the ring shows, or null (no ring, or an overlay's button).
    virtual const GameObject* Focused() const = 0;
};

}  // namespace engine
