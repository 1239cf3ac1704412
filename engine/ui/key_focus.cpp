#include "engine/core/key_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/engine.h"
#include "engine/ui/semantics.h"
#include "engine/ui/widget_layer.h"

namespace engine {

namespace {

// The pressable elements in reading order: rows from the top, each row from the left. Only what a
// tap would reach is there, so an open window's buttons are all there is.
std::vector<SemanticNode> Pressables(const Engine& engine, const DisplayList& list) {
    std::vector<SemanticNode> out;
    for (SemanticNode& n : BuildSemantics(engine, list))
        if (n.role == SemanticNode::Role::Button && n.enabled) out.push_back(std::move(n));
    SortInReadingOrder(out);
    return out;
}

class ButtonFocus : public KeyFocus {
public:
    explicit ButtonFocus(Engine& engine) : engine_(engine) {}

    void HandleKeys(Input& input) override {
        for (size_t i = 0; i < input.Presses().size();) {
            if (Handle(input.Presses()[i]))
                input.Consume(i);
            else
                ++i;
        }
    }

    void PointerUsed() override { shown_ = false; }

    void FocusOn(const GameObject* element) override {
        if (!element) return;
        has_ = true;
        object_ = element;
    }

    const GameObject* Focused() const override { return shown_ && has_ ? object_ : nullptr; }

    void Draw(DisplayList& list) override {
        if (!shown_) return;
        const std::vector<SemanticNode> nodes = Pressables(engine_, list);
        const std::optional<size_t> at = Find(nodes);
        if (!at) return;
        const Rect r = nodes[*at].rect;
        // Two rings, dark outside and light inside, so it shows on any colour.
        Ring(list, r, 9, 5, {0.1f, 0.06f, 0.04f, 1});
        Ring(list, r, 4, 4, {1, 1, 1, 1});
    }

private:
    bool Handle(const KeyPress& press) {
        switch (press.key) {
            case Key::Tab:
            case Key::Up:
            case Key::Down:
            case Key::Left:
            case Key::Right:
                Move(press);
                return true;
            case Key::Enter:
            case Key::Space:
                return PressFocused();
            default:
                return false;
        }
    }

    std::optional<size_t> Find(const std::vector<SemanticNode>& nodes) const {
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (!has_) break;
            if (object_ ? nodes[i].object == object_
                        : nodes[i].object == nullptr && nodes[i].rect.x == rect_.x &&
                              nodes[i].rect.y == rect_.y)
                return i;
        }
        return std::nullopt;
    }

    void Move(const KeyPress& press) {
        const std::vector<SemanticNode> nodes = Pressables(engine_, engine_.displayList());
        if (nodes.empty()) return;
        const std::optional<size_t> at = Find(nodes);
        size_t next = FirstThingToDo(nodes).value_or(0);
        // The first key only shows where the focus is (the first thing to do when it had none).
        if (at && shown_)
            next = press.key == Key::Tab ? Step(*at, press.shift ? -1 : 1, nodes.size())
                                         : Nearest(nodes, *at, press.key);
        else if (at)
            next = *at;
        shown_ = has_ = true;
        object_ = nodes[next].object;
        rect_ = nodes[next].rect;
    }

    static size_t Step(size_t at, int by, size_t count) {
        const long n = static_cast<long>(count);
        return static_cast<size_t>((static_cast<long>(at) + by + n) % n);
    }

    // The nearest element in the arrow's direction: one in line with the focused one (in the same
    // row for Left and Right, the same column for Up and Down) before any other, and straight
    // ahead counting more than aside. The focus stays where it is at an edge.
    static size_t Nearest(const std::vector<SemanticNode>& nodes, size_t at, Key key) {
        const Rect& f = nodes[at].rect;
        const float fx = f.CenterX(), fy = f.CenterY();
        const bool across = key == Key::Left || key == Key::Right;
        size_t best = at;
        float bestScore = std::numeric_limits<float>::max();
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (i == at) continue;
            const float dx = nodes[i].rect.CenterX() - fx, dy = nodes[i].rect.CenterY() - fy;
            float ahead = 0, aside = 0;
            switch (key) {
                case Key::Up:
                    ahead = -dy, aside = dx;
                    break;
                case Key::Down:
                    ahead = dy, aside = dx;
                    break;
                case Key::Left:
                    ahead = -dx, aside = dy;
                    break;
                default:
                    ahead = dx, aside = dy;
                    break;
            }
            if (ahead <= 1) continue;
            const Rect& r = nodes[i].rect;
            const bool inLine =
                across ? r.y < f.y + f.h && f.y < r.y + r.h : r.x < f.x + f.w && f.x < r.x + r.w;
            const float score = (inLine ? 0.0f : 1e6f) + ahead + 2 * std::fabs(aside);
            if (score < bestScore) {
                bestScore = score;
                best = i;
            }
        }
        return best;
    }

    bool PressFocused() {
        if (!shown_) return false;
        const std::vector<SemanticNode> nodes = Pressables(engine_, engine_.displayList());
        const std::optional<size_t> at = Find(nodes);
        if (!at) return false;
        const SemanticNode& n = nodes[*at];
        if (n.object)
            engine_.Press(const_cast<GameObject*>(n.object));
        else
            engine_.PressOverlay(n.rect.CenterX(), n.rect.CenterY());
        return true;
    }

    static void Ring(DisplayList& list, const Rect& r, float out, float width, Color c) {
        const Rect o{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
        for (const Rect& side :
             {Rect{o.x, o.y, o.w, width}, Rect{o.x, o.y + o.h - width, o.w, width},
              Rect{o.x, o.y, width, o.h}, Rect{o.x + o.w - width, o.y, width, o.h}}) {
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Fill;
            cmd.rect = side;
            cmd.color = c;
            list.commands.push_back(std::move(cmd));
        }
    }

    Engine& engine_;
    const GameObject* object_ = nullptr;  // compared, never followed: it may have gone
    Rect rect_;                           // where an overlay's button is (object_ null)
    bool has_ = false, shown_ = false;
};

}  // namespace

std::unique_ptr<KeyFocus> MakeKeyFocus(Engine& engine) {
    return std::make_unique<ButtonFocus>(engine);
}

}  // namespace engine
