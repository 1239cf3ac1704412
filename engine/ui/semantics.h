// What a screen reader or a keyboard walks instead of the pixels: the pressable elements and the
// texts of a drawn frame, in display order, each with the label a player would read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/display_list.h"
#include "engine/core/types.h"

namespace engine {

class Engine;
class GameObject;

struct SemanticNode {
    enum class Role { Button, Text };
    Role role = Role::Text;
    std::string label;
    Rect rect;  // canvas units
    bool enabled = true;
    int switchState = -1;  // a switch: 1 on, 0 off; -1 otherwise
    // The button (Role::Button) or the text's object; valid until the next frame.
    const GameObject* object = nullptr;
};

// The nodes of `list`, which `engine` drew in its last frame. A button is one node, labelled by
// the texts drawn inside it or, while it shows none, by its accessible name; it is left out when a
// press at its centre would reach something else (a window lies over it). A text outside every
// button, or a picture with a description, is a node of its own unless something drawn after it
// covers its centre.
std::vector<SemanticNode> BuildSemantics(const Engine& engine, const DisplayList& list);

// The nodes in reading order, as a sighted player scans the screen: rows from the top, each row
// from the left. Nodes whose middles lie within half a height of a row's first belong to it.
void SortInReadingOrder(std::vector<SemanticNode>& nodes);

// Where the keyboard and a screen reader start on a screen: the first button in reading order
// that is not kept to an edge of the screen (the top bar's quit and share, the menu's corner
// buttons), else the first button; none when there is no button. An index into `nodes`.
std::optional<size_t> FirstThingToDo(const std::vector<SemanticNode>& nodes);

// What a screen reader says as a window opens: the texts shown under `window`, in tree order,
// without the labels of its buttons (the reader meets those as buttons).
std::string ReadAloud(const GameObject& window);

// One line per node ("button|label|1|x,y,w,h"): equal strings mean nothing a reader needs changed.
std::string SemanticsSignature(const std::vector<SemanticNode>& nodes);

}  // namespace engine
