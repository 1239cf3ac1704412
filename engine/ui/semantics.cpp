/*
 * Turns the commands of a drawn frame into labelled nodes, and orders, searches and compares such
 * lists. BuildSemantics walks the commands but asks the engine's hit test what a press would
 * reach, so the scene and the list have to belong to the same frame. FirstThingToDo takes the
 * first match in the order it is given, so SortInReadingOrder has to run before it. ReadAloud
 * needs no drawn list: it walks the scene objects themselves.
 */
#include "engine/ui/semantics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {

// The search starts at `o` itself. Null in gives null out, so a hit test that found nothing can be
// passed straight in.
const GameObject* OwningButton(const GameObject* o) {
    for (; o; o = o->parent())
        if (o->GetComponent<Button>()) return o;
    return nullptr;
}

}  // namespace

std::vector<SemanticNode> BuildSemantics(const Engine& engine, const DisplayList& list) {
    // Tree order is drawing order: what comes later in it lies above.
    std::unordered_map<const GameObject*, size_t> order;
    std::function<void(const GameObject*)> number = [&](const GameObject* o) {
        // The size is taken before the insertion, so a root with two childless children gets 0, 1
        // and 2.
        order.emplace(o, order.size());
        for (auto& c : o->children()) number(c.get());
    };
    for (auto& root : engine.roots()) number(root.get());
    auto rank = [&order](const GameObject* o) {
        auto it = order.find(o);
        return it == order.end() ? size_t{0} : it->second;
    };

    std::vector<SemanticNode> nodes;
    std::unordered_map<const GameObject*, size_t> buttonNode;  // button -> index in nodes, or npos
    constexpr size_t kLeftOut = static_cast<size_t>(-1);
    // A full-screen advertisement takes every press: only its texts are read, and the Back key
    // (the browser's back gesture) closes it.
    const Overlay* modal = engine.ModalOverlay();
    for (const DrawCommand& c : list.commands) {
        if (c.fading) continue;  // the last picture of a window already closed
        if (modal || !c.source) {
            if (!modal || c.source || c.kind != DrawCommand::Kind::Text || c.text.empty()) continue;
            // Overlay commands have no source object, so the node carries null and a press on it
            // has to go by its rectangle. The label pass further down skips it for the same
            // reason.
            SemanticNode n{SemanticNode::Role::Text, c.text, c.rect, true, -1, nullptr};
            for (const Rect& r : modal->PressableRects())
                if (r.Contains(c.rect.CenterX(), c.rect.CenterY()))
                    n.role = SemanticNode::Role::Button;
            nodes.push_back(std::move(n));
            continue;
        }
        if (const GameObject* owner = OwningButton(c.source)) {
            // A button's first command decides whether it gets a node; later ones find that answer
            // here. The map keeps an index because `nodes` may reallocate as it grows.
            auto it = buttonNode.find(owner);
            if (it == buttonNode.end()) {
                const Rect r = owner->CanvasRect(engine.screen());
                const GameObject* hit = engine.HitTest(r.CenterX(), r.CenterY());
                // The hit may be a child of the button that takes presses itself, so the owning
                // buttons are compared, not the objects.
                if (!owner->activeInHierarchy() || OwningButton(hit) != owner) {
                    buttonNode.emplace(owner, kLeftOut);
                    continue;
                }
                SemanticNode n;
                n.role = SemanticNode::Role::Button;
                n.rect = r;
                n.object = owner;
                const Button* b = owner->GetComponent<Button>();
                n.enabled = b->interactable;
                n.switchState = b->switchState;
                it = buttonNode.emplace(owner, nodes.size()).first;
                nodes.push_back(std::move(n));
            }
            if (it->second == kLeftOut || c.kind != DrawCommand::Kind::Text || c.text.empty())
                continue;
            // Texts join in drawing order: "Play" then "5" reads "Play 5".
            SemanticNode& n = nodes[it->second];
            if (!n.label.empty()) n.label += ' ';
            n.label += c.text;
            continue;
        }
        // A text, or a picture that says what it shows.
        std::string said = c.kind == DrawCommand::Kind::Text ? c.text : std::string();
        if (c.kind == DrawCommand::Kind::Sprite)
            if (const Image* image = c.source->GetComponent<Image>()) said = image->description;
        if (said.empty()) continue;
        const GameObject* hit = engine.HitTest(c.rect.CenterX(), c.rect.CenterY());
        // Only a hit later in tree order covers the text. A background that takes presses ranks
        // lower and hides nothing.
        if (hit && hit != c.source && rank(hit) > rank(c.source)) continue;
        SemanticNode n;
        n.role = SemanticNode::Role::Text;
        n.label = std::move(said);
        n.rect = c.rect;
        n.object = c.source;
        nodes.push_back(std::move(n));
    }
    // Runs after all commands, when each label is complete. The detail follows drawn texts only:
    // "Sound" with detail "on" becomes "Sound, on", while an accessible name stands alone.
    for (SemanticNode& n : nodes) {
        if (n.role != SemanticNode::Role::Button || !n.object) continue;
        const Button* b = n.object->GetComponent<Button>();
        if (n.label.empty())
            n.label = b->accessibleName;
        else if (!b->accessibleDetail.empty())
            n.label += ", " + b->accessibleDetail;
    }
    // A button that shows only a picture and has no name reads as nothing: it is left out of the
    // reader's list but stays pressable on the screen.
    std::erase_if(nodes, [](const SemanticNode& n) { return n.label.empty(); });
    return nodes;
}

void SortInReadingOrder(std::vector<SemanticNode>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), [](const SemanticNode& a, const SemanticNode& b) {
        return a.rect.CenterY() < b.rect.CenterY();
    });
    for (size_t start = 0; start < nodes.size();) {
        size_t end = start + 1;
        // Measured from the row's first node, so a staircase of nodes does not merge into one row.
        // With a first centre at 100 and height 40, a centre at 120 joins and 121 starts the next
        // row.
        const float rowY = nodes[start].rect.CenterY(), half = nodes[start].rect.h / 2;
        while (end < nodes.size() && nodes[end].rect.CenterY() - rowY <= half) ++end;
        std::stable_sort(
            nodes.begin() + static_cast<long>(start), nodes.begin() + static_cast<long>(end),
            [](const SemanticNode& a, const SemanticNode& b) { return a.rect.x < b.rect.x; });
        start = end;
    }
}

std::optional<size_t> FirstThingToDo(const std::vector<SemanticNode>& nodes) {
    // An anchor on any ancestor counts. A null object has none, so an overlay's button is chosen
    // at once.
    auto keptToAnEdge = [](const GameObject* o) {
        for (; o; o = o->parent())
            if (o->anchor() != Anchor::None) return true;
        return false;
    };
    std::optional<size_t> first;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].role != SemanticNode::Role::Button || !nodes[i].enabled) continue;
        if (!keptToAnEdge(nodes[i].object)) return i;
        if (!first) first = i;
    }
    return first;
}

std::string ReadAloud(const GameObject& window) {
    std::string out;
    std::function<void(const GameObject&)> read = [&](const GameObject& o) {
        // Returning here skips the whole subtree, so a button's nested texts stay out too.
        if (!o.activeSelf() || o.GetComponent<Button>()) return;
        if (const Text* t = o.GetComponent<Text>(); t && !t->text.empty()) {
            if (!out.empty()) out += ' ';
            out += t->text;
        }
        for (auto& c : o.children()) read(*c);
    };
    read(window);
    return out;
}

std::string SemanticsSignature(const std::vector<SemanticNode>& nodes) {
    std::string s;
    for (const SemanticNode& n : nodes) {
        s += n.role == SemanticNode::Role::Button ? "button|" : "text|";
        s += n.label;
        s += n.enabled ? "|1|" : "|0|";
        s += std::to_string(n.switchState) + "|";
        // Rounding hides movement below a unit: 10.2 and 10.4 both give 10, though 10.6 gives 11.
        for (float v : {n.rect.x, n.rect.y, n.rect.w, n.rect.h}) {
            s += std::to_string(std::lround(v));
            s += ',';
        }
        s += '\n';
    }
    return s;
}

}  // namespace engine
