// Scene objects and the components attached to them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace engine {

class GameObject;

// How an object comes on screen (see engine/core/looks.h).
enum class Transition {
    None,
    Pop,    // a window: grows from a little smaller and fades in; shrinks a little as it fades out
    Fade,   // the dimmed screen behind a window: fades in and out
    Slide,  // a question: slides in from the right and fades in
};

// Anything attached to a scene object: widgets, animator, audio source, light, behaviours.
class Component {
public:
    virtual ~Component() = default;
    GameObject* gameObject() const { return owner_; }

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

class GameObject {
public:
    explicit GameObject(std::string name) : name_(std::move(name)) {}
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }

    void SetActive(bool active) { active_ = active; }
    bool activeSelf() const { return active_; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const;
    bool dead() const { return dead_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* AddChild(std::unique_ptr<GameObject> child);

    // Depth-first, pre-order over this object and its descendants, inactive ones included; dead
    // objects are skipped.
    GameObject* FindDescendant(const std::string& name);
    // The path of names from the scene root, joined by '/'.
    std::string Path() const;

    // Local position: x to the right and y up, relative to the parent's top-left corner, as most
    // game engines keep it. The laid-out top-left corner is therefore (x, -y) from the parent's.
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    float width() const { return width_; }
    float height() const { return height_; }
    void SetSize(float w, float h) {
        width_ = w;
        height_ = h;
    }
    // Sets position and size from a top-left rectangle in the parent's space, y down.
    void SetRect(const Rect& r) {
        localPosition_ = {r.x, -r.y, localPosition_.z};
        SetSize(r.w, r.h);
    }
    // Its laid-out rectangle in canvas units, on a screen of the given shape (the bare canvas by
    // default), and the same inside a parent laid out at `parent`.
    Rect CanvasRect(const Screen& screen = {}) const;
    Rect Place(const Rect& parent, const Screen& screen) const;
    // Which edge of the screen the object and its children keep to (see Screen).
    Anchor anchor() const { return anchor_; }
    void SetAnchor(Anchor a) { anchor_ = a; }
    // The transition it takes each time it appears (a window's pop), drawn by the engine.
    Transition transition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // The first component that is a T, or null. Each object remembers the answer per type until
    // a component is attached, so a lookup in every frame costs a short scan of pointers.
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(Lookup(&kTypeTag<T>, &CastTo<T>).first);
    }
    // Calls f(T*) for every component that is a T, in the order they were attached.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        const ComponentLookup found = Lookup(&kTypeTag<T>, &CastTo<T>);
        if (found.count == 1) {
            f(static_cast<T*>(found.first));
        } else if (found.count > 1) {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) f(t);
        }
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    void AttachComponent(std::unique_ptr<Component> c);

    bool survivesLoad() const { return survivesLoad_; }

private:
    friend class Engine;

    template <class T>
    static inline const char kTypeTag = 0;
    template <class T>
    static void* CastTo(Component* c) {
        return dynamic_cast<T*>(c);
    }
    struct ComponentLookup {
        const void* tag;
        void* first;  // already cast to the type looked up
        int count;
    };
    ComponentLookup Lookup(const void* tag, void* (*cast)(Component*)) const;

    std::string name_;
    bool active_ = true;
    bool dead_ = false;
    bool survivesLoad_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<ComponentLookup> lookups_;  // cleared when a component is attached
    Vec3 localPosition_;
    float width_ = 0, height_ = 0;
    Anchor anchor_ = Anchor::None;
    Transition transition_ = Transition::None;
};

// The object at `path`, names joined by '/' ("Canvas/Window/ButtonOK"): `root` names the first
// name's object, and each later name is the first living child of that name. Null when a name
// is not found.
GameObject* FollowPath(const std::string& path,
                       const std::function<GameObject*(const std::string&)>& root);

}  // namespace engine
