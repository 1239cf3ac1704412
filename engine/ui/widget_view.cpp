// The scene as the widgets show it: the display list of images, texts, slider fills and
// drawables, and presses resolved to the nearest button or tap behaviour.
#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/scene_view.h"
#include "engine/ui/drawable.h"
#include "engine/ui/widget_layer.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {

class WidgetView : public SceneView {
public:
    void Draw(const SceneRoots& roots, const Screen& screen, DisplayList& list) const override;
    GameObject* HitTest(const SceneRoots& roots, const Screen& screen, float x,
                        float y) const override;
    PressHandler Release(GameObject* pressed) const override;
};

// The last element drawn that takes presses. A background takes them on the whole screen.
GameObject* WidgetView::HitTest(const SceneRoots& roots, const Screen& screen, float x,
                                float y) const {
    GameObject* hit = nullptr;
    std::function<void(GameObject*, const Rect&)> walk = [&](GameObject* o, const Rect& parent) {
        if (o->dead() || !o->activeSelf()) return;
        const Rect r = o->Place(parent, screen);
        const Rect& area = IsWholeCanvas(r) ? screen.area : r;
        bool takes = false;
        if (auto* img = o->GetComponent<Image>(); img && img->blocksPresses) takes = true;
        if (o->GetComponent<Button>()) takes = true;
        o->ForEachComponent<Behaviour>([&](Behaviour* b) { takes = takes || b->WantsTaps(); });
        if (takes && area.Contains(x, y)) hit = o;
        for (auto& c : o->children()) walk(c.get(), r);
    };
    for (auto& root : roots) walk(root.get(), Rect{});
    return hit;
}

// The press goes to the nearest button or tap behaviour at or above the element.
PressHandler WidgetView::Release(GameObject* pressed) const {
    for (GameObject* o = pressed; o; o = o->parent()) {
        if (auto* button = o->GetComponent<Button>()) {
            if (o->activeInHierarchy() && button->interactable && button->onClick)
                return {o, button->handlerName.empty() ? "button" : button->handlerName,
                        button->onClick};
            return {};
        }
        Behaviour* tapped = nullptr;
        o->ForEachComponent<Behaviour>([&](Behaviour* b) {
            if (!tapped && b->WantsTaps() && b->Runnable()) tapped = b;
        });
        if (tapped) return {o, tapped->className() + ".OnTap", [tapped] { tapped->OnTap(); }};
    }
    return {};
}

// A button's label keeps off the button's left and right ends, so best fit shrinks a long label
// (or a larger text size) before it reaches the rounded ends.
Rect InsideEnds(const Rect& text, const Rect& button) {
    const float margin = button.h * Button::kLabelMargin;
    const float left = std::max(text.x, button.x + margin);
    const float right = std::min(text.x + text.w, button.x + button.w - margin);
    if (right <= left) return text;
    return {left, text.y, right - left, text.h};
}

// A whole-canvas image is a background: a colour fills the screen, a drawing covers it with its
// shape kept. Children are still laid out on the canvas.
void WidgetView::Draw(const SceneRoots& roots, const Screen& screen, DisplayList& list) const {
    auto tinted = [](Color c, bool dimmed) {
        if (!dimmed) return c;
        const Color& t = Button::kDisabledTint;
        return Color{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    };
    // `button` is the rectangle of the nearest button at or above the element (w 0: none).
    std::function<void(const GameObject*, const Rect&, const Slider*, bool, Rect)> walk =
        [&](const GameObject* o, const Rect& parent, const Slider* slider, bool dimmed,
            Rect button) {
            if (o->dead() || !o->activeSelf()) return;
            if (auto* b = o->GetComponent<Button>(); b && !b->interactable) dimmed = true;
            const Rect r = o->Place(parent, screen);
            if (o->GetComponent<Button>()) button = r;
            Rect drawn = r;
            if (slider && o->name() == "Fill")
                drawn.w = r.w * std::clamp(slider->value, 0.0f, 1.0f);
            if (auto* img = o->GetComponent<Image>()) {
                if (IsWholeCanvas(r))
                    drawn = img->sprite.empty() ? screen.area : CoverScreen(screen);
                DrawCommand cmd;
                cmd.rect = drawn;
                cmd.color = tinted(img->color, dimmed);
                cmd.source = o;
                if (!img->sprite.empty()) {
                    cmd.kind = DrawCommand::Kind::Sprite;
                    cmd.sprite = img->sprite;
                    list.commands.push_back(std::move(cmd));
                } else if (img->color.a > 0) {
                    cmd.kind = DrawCommand::Kind::Fill;
                    list.commands.push_back(std::move(cmd));
                }
            }
            o->ForEachComponent<Drawable>([&](const Drawable* d) { d->Draw(r, list); });
            if (auto* t = o->GetComponent<Text>(); t && !t->text.empty()) {
                DrawCommand cmd;
                cmd.kind = DrawCommand::Kind::Text;
                cmd.rect = button.w > 0 ? InsideEnds(r, button) : r;
                cmd.color = tinted(t->color, dimmed);
                cmd.text = t->text;
                cmd.size = t->size;
                cmd.minSize = t->FloorSize();
                cmd.align = t->align;
                cmd.valign = t->valign;
                cmd.wrap = t->wrap;
                cmd.bold = t->bold;
                cmd.source = o;
                list.commands.push_back(std::move(cmd));
            }
            const Slider* childSlider = o->GetComponent<Slider>();
            if (!childSlider) childSlider = slider;
            for (auto& c : o->children()) walk(c.get(), r, childSlider, dimmed, button);
        };
    for (auto& root : roots) walk(root.get(), Rect{}, nullptr, false, Rect{});
}

}  // namespace

std::unique_ptr<SceneView> MakeWidgetView() { return std::make_unique<WidgetView>(); }

}  // namespace engine
