/*
 * Keeps short-lived effects for scene objects and alters a display list to show them. PressDown,
 * Tap and Enter start effects keyed by object pointer. Notice compares the watched objects'
 * visibility with its previous call, starts entrances and turns closed windows into ghosts,
 * pictures copied from the last list. Apply then works out a look for each running effect,
 * transforms the commands, and adds the ghosts and the scene veil on top. Notice and Apply read
 * through the stored pointers, so Forget must be called before an object is freed.
 */
#include "engine/core/looks.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The colour under every scene (the window's and the page's clear colour): a new scene fades in
// from it.
constexpr Color kSceneFadeColor{0xfd / 255.0f, 0xf3 / 255.0f, 0xe1 / 255.0f, 1};

// Cubic ease that starts fast and slows down: t 0.5 gives 1 - 0.125 = 0.875. The clamp holds times
// outside the range at 0 or 1.
float EaseOut(double t) {
    const double u = 1 - std::clamp(t, 0.0, 1.0);
    return static_cast<float>(1 - u * u * u);
}

// A change of scale about a centre, then a move, a fade and a darkening.
struct Look {
    float scale = 1, dx = 0, dy = 0, alpha = 1, shade = 1;
    float cx = 0, cy = 0;

    bool Plain() const { return scale == 1 && dx == 0 && dy == 0 && alpha == 1 && shade == 1; }
    float X(float x) const { return cx + (x - cx) * scale + dx; }
    float Y(float y) const { return cy + (y - cy) * scale + dy; }
    void On(DrawCommand& c) const {
        c.rect = {X(c.rect.x), Y(c.rect.y), c.rect.w * scale, c.rect.h * scale};
        c.color = {c.color.r * shade, c.color.g * shade, c.color.b * shade, c.color.a * alpha};
        if (c.kind == DrawCommand::Kind::Text) {
            c.minSize = c.FloorSize() * scale;
            c.size *= scale;
        }
        for (Triangle2D& t : c.triangles) {
            for (int i = 0; i < 3; ++i) {
                t.x[i] = X(t.x[i]);
                t.y[i] = Y(t.y[i]);
            }
            t.color = {t.color.r * shade, t.color.g * shade, t.color.b * shade, t.color.a * alpha};
        }
    }
};

Look CentredOn(const Rect& r) {
    Look l;
    l.cx = r.x + r.w / 2;
    l.cy = r.y + r.h / 2;
    return l;
}

bool Within(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

}  // namespace

void Looks::PressDown(const GameObject* element, double now) {
    if (!element) return;
    Effect& e = effects_[element];
    e.pressed = true;
    e.held = true;
    e.pressedUntil = now + kPressSeconds;
    held_ = element;
}

void Looks::PressUp(double now) {
    if (!held_) return;
    // Notice may already have erased the effect of an object that closed while held, so a missing
    // entry is normal here.
    if (auto it = effects_.find(held_); it != effects_.end()) {
        it->second.held = false;
        // A quick tap still shows for the full kPressSeconds, while a longer hold ends at the
        // moment of release.
        it->second.pressedUntil = std::max(it->second.pressedUntil, now);
    }
    held_ = nullptr;
}

void Looks::Tap(const GameObject* element, double now) {
    if (!element) return;
    Effect& e = effects_[element];
    e.pressed = true;
    e.pressedUntil = now + kPressSeconds;
}

void Looks::Enter(const GameObject* object, Transition transition, double now) {
    if (!object || transition == Transition::None) return;
    Effect& e = effects_[object];
    e.transition = transition;
    e.startedAt = now;
}

void Looks::Watch(const GameObject* object, Transition transition) {
    if (object && transition != Transition::None) watched_[object].transition = transition;
}

void Looks::Forget(const GameObject* object) {
    effects_.erase(object);
    watched_.erase(object);
    if (held_ == object) held_ = nullptr;
}

void Looks::ForgetAll() {
    effects_.clear();
    watched_.clear();
    ghosts_.clear();
    held_ = nullptr;
}

void Looks::Notice(const DisplayList* last, const Screen& screen, double now) {
    std::vector<const GameObject*> closed;
    for (auto& [object, w] : watched_) {
        const bool shown = object->activeInHierarchy();
        // While seen is unset the state is just recorded, since there is no earlier check to
        // compare it with.
        if (w.seen && shown && !w.shown) Enter(object, w.transition, now);
        if (w.seen && !shown && w.shown && w.transition != Transition::Slide)
            closed.push_back(object);
        w.seen = true;
        w.shown = shown;
    }
    // A window that closes with the dimmed screen around it fades out with it, as one picture.
    auto closesWithAncestor = [&](const GameObject* o) {
        // The closed ancestor's ghost already gathers this object's commands through Within, so a
        // second ghost would draw them twice.
        for (const GameObject* a = o->parent(); a; a = a->parent())
            if (std::find(closed.begin(), closed.end(), a) != closed.end()) return true;
        return false;
    };
    for (const GameObject* object : closed) {
        effects_.erase(object);
        if (!last || closesWithAncestor(object)) continue;
        Ghost g;
        g.startedAt = now;
        g.rect = object->CanvasRect(screen);
        g.shrinks = watched_[object].transition == Transition::Pop;
        for (const DrawCommand& c : last->commands) {
            if (!Within(c.source, object)) continue;
            g.commands.push_back(c);
            g.commands.back().source = nullptr;  // a picture only: no reader or ring finds it
            g.commands.back().fading = true;
        }
        if (!g.commands.empty()) ghosts_.push_back(std::move(g));
    }
}

void Looks::Apply(DisplayList& list, const Screen& screen, double now) {
    // Each running effect's look this frame, about the centre of its object as laid out.
    std::unordered_map<const GameObject*, Look> looks;
    for (auto it = effects_.begin(); it != effects_.end();) {
        Effect& e = it->second;
        const double length = e.transition == Transition::Slide ? kSlideSeconds : kPopSeconds;
        const double t = e.transition == Transition::None ? 1 : (now - e.startedAt) / length;
        // A finished entrance is cleared on its own, so a press on the same object goes on; the
        // entry is erased once neither remains.
        if (t >= 1) e.transition = Transition::None;
        if (e.pressed && !e.held && now >= e.pressedUntil) e.pressed = false;
        if (!e.pressed && e.transition == Transition::None) {
            it = effects_.erase(it);
            continue;
        }
        Look l = CentredOn(it->first->CanvasRect(screen));
        if (e.transition == Transition::Pop) {
            // Halfway through, EaseOut gives 0.875, so the scale is 0.88 + 0.105 = 0.985 while
            // alpha has already reached 1.
            l.scale = 0.88f + 0.12f * EaseOut(t);
            l.alpha = static_cast<float>(std::min(1.0, t * 2));
        } else if (e.transition == Transition::Fade) {
            l.alpha = EaseOut(t);
        } else if (e.transition == Transition::Slide) {
            l.dx = kSlideUnits * (1 - EaseOut(t));
            l.alpha = static_cast<float>(std::min(1.0, t * 1.5));
        }
        if (e.pressed) {
            l.scale *= kPressedScale;
            l.shade = kPressedShade;
        }
        looks.emplace(it->first, l);
        ++it;
    }
    if (!looks.empty()) {
        // Looks stack from the source outward: a pressed button in a popping window is scaled
        // about its own centre, then about the window's. Ghosts join the list afterwards, so this
        // pass does not touch them.
        for (DrawCommand& c : list.commands)
            for (const GameObject* o = c.source; o; o = o->parent())
                if (auto l = looks.find(o); l != looks.end()) l->second.On(c);
    }

    for (auto it = ghosts_.begin(); it != ghosts_.end();) {
        const double t = (now - it->startedAt) / kCloseSeconds;
        if (t >= 1) {
            it = ghosts_.erase(it);
            continue;
        }
        Look l = CentredOn(it->rect);
        if (it->shrinks) l.scale = 1 - 0.08f * EaseOut(t);
        l.alpha = static_cast<float>(1 - t);
        // Copied by value, because the look is worked out afresh each time from the stored
        // picture; changing that picture would compound the shrinking and fading.
        for (DrawCommand c : it->commands) {
            l.On(c);
            list.commands.push_back(std::move(c));
        }
        ++it;
    }

    // A negative sceneAt_ counts as finished, so no veil is drawn. Otherwise the veil goes last,
    // over the ghosts too; a quarter of the way through, its alpha is 0.75.
    const double scene = sceneAt_ < 0 ? 1 : (now - sceneAt_) / kSceneSeconds;
    if (scene < 1) {
        DrawCommand veil;
        veil.kind = DrawCommand::Kind::Fill;
        veil.rect = screen.area;
        veil.color = kSceneFadeColor;
        veil.color.a = static_cast<float>(1 - scene);
        list.commands.push_back(std::move(veil));
    }
}

// Time alone does not end an effect or ghost here: a finished one still counts until Apply removes
// it, which leaves room for the frame that draws the scene at rest.
bool Looks::Busy(double now) const {
    return !effects_.empty() || !ghosts_.empty() ||
           (sceneAt_ >= 0 && now - sceneAt_ < kSceneSeconds);
}

}  // namespace engine
