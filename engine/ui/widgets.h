// UI widgets laid out on the canvas: text, image, button and slider.
#pragma once

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/display_list.h"
#include "engine/core/game_object.h"

namespace engine {

// Best fit: a text too large for its rectangle is drawn smaller, down to `minSize` (0: half of
// `size`) but not below the readable floor, wrapped when `wrap` is set; whatever still does not
// fit is cut at the rectangle.
class Text : public Component {
public:
    static constexpr float kDefaultFloor = DrawCommand::kDefaultFloor;
    std::string text;  // UTF-8
    float size = 32;
    float minSize = 0;
    float FloorSize() const { return DrawCommand::Floor(minSize, size); }
    Color color{0, 0, 0, 1};
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    bool bold = false;
};

// A sprite stretched to the object's rectangle, or a filled rectangle when it has no sprite.
// Images block presses to whatever lies beneath them.
class Image : public Component {
public:
    std::string sprite;  // resource path without extension; empty draws a plain fill
    Color color{1, 1, 1, 1};
    bool blocksPresses = true;
    // What a screen reader hears of the picture; empty for a picture that only decorates.
    std::string description;
};

// A pressable element. The handler runs when a press is released over the same topmost element,
// while the button is active and interactable.
// A button that cannot be pressed is drawn dimmed, itself and all it holds: its colours times
// `kDisabledTint`, the engines' default for a disabled button.
class Button : public Component {
public:
    // The share of its height that a button keeps clear at its left and right ends, where no
    // label drawn inside it reaches.
    static constexpr float kLabelMargin = 0.2f;
    static constexpr Color kDisabledTint{0.784f, 0.784f, 0.784f, 0.5f};
    bool interactable = true;
    std::function<void()> onClick;
    std::string handlerName;  // for logs: "GameWindowController.ButtonClickQuest0(3)"
    // What a screen reader calls the button while no text is drawn inside it (a picture, an
    // empty slot).
    std::string accessibleName;
    // What a screen reader hears after the drawn label, which alone would not tell the button
    // apart ("사, 힌트" for a marked tile, "2, 잠김" for a locked stage).
    std::string accessibleDetail;
    // A switch tells readers whether it is on: 1 on, 0 off; -1 for a plain button.
    int switchState = -1;
};

// A bar whose descendant named "Fill" is drawn at `value` (0..1) of its own width.
class Slider : public Component {
public:
    float value = 0;
};

}  // namespace engine
