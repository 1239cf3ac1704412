// What the frame loop asks of the layer that knows the widgets: draw the live scene tree, find
// the element a press lands on, and say what releasing it calls. The core knows no widget: whoever
// builds an engine hands it the widget view of engine/ui/ (WidgetLayer).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/display_list.h"
#include "engine/core/game_object.h"

namespace engine {

using SceneRoots = std::vector<std::unique_ptr<GameObject>>;

// The call a release runs, with the element that answers and the callback's name for the log.
struct PressHandler {
    GameObject* object = nullptr;
    std::string callback;
    std::function<void()> call;  // empty when nothing answers
};

class SceneView {
public:
    virtual ~SceneView() = default;
    // Appends the draw commands of every live, active object, in drawing order, laid out on a
    // screen of this shape.
    virtual void Draw(const SceneRoots& roots, const Screen& screen, DisplayList& list) const = 0;
    // The topmost element under the point that takes presses, or null.
    virtual GameObject* HitTest(const SceneRoots& roots, const Screen& screen, float x,
                                float y) const = 0;
    // What a press released over the live element it began on calls.
    virtual PressHandler Release(GameObject* pressed) const = 0;
};

}  // namespace engine
