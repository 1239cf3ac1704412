/*
 * Builds the tree of scene objects and answers questions about it: whether an object is shown,
 * where it lies on the canvas, what its path is and which components it carries. Parents own their
 * children, and each child points back with a raw pointer that the upward walks follow. Component
 * lookups are answered from a cache, which attaching a component empties.
 */
#include "engine/core/game_object.h"

namespace engine {

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_ || o->dead_) return false;
    return true;
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

GameObject* GameObject::FindDescendant(const std::string& name) {
    if (dead_) return nullptr;
    if (name_ == name) return this;
    for (auto& c : children_)
        if (GameObject* found = c->FindDescendant(name)) return found;
    return nullptr;
}

GameObject* FollowPath(const std::string& path,
                       const std::function<GameObject*(const std::string&)>& root) {
    GameObject* current = nullptr;
    size_t start = 0;
    while (true) {
        // For "A/B" the first turn cuts out "A" and asks root; the second starts at 2, finds no
        // slash and returns child "B". An empty path asks root for an empty name.
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        GameObject* next = nullptr;
        if (!current) {
            next = root(part);
        } else {
            for (auto& c : current->children())
                if (!c->dead() && c->name() == part) {
                    next = c.get();
                    break;
                }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) return current;
        start = slash + 1;
    }
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

Rect GameObject::CanvasRect(const Screen& screen) const {
    return Place(parent_ ? parent_->CanvasRect(screen) : Rect{}, screen);
}

Rect GameObject::Place(const Rect& parent, const Screen& screen) const {
    // Local y points up and canvas y down, hence the subtraction: a parent at y 100 and a local y
    // of -20 give 120.
    Rect r{parent.x + localPosition_.x, parent.y - localPosition_.y, width_, height_};
    if (anchor_ == Anchor::Top) r.y += screen.SafeTop();
    if (anchor_ == Anchor::Bottom) r.y += screen.SafeBottom() - kCanvasHeight;
    return r;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(std::move(c));
    lookups_.clear();
}

GameObject::ComponentLookup GameObject::Lookup(const void* tag, void* (*cast)(Component*)) const {
    for (const ComponentLookup& l : lookups_)
        if (l.tag == tag) return l;
    // A type with no match is remembered too, as null and 0, so repeated misses do not scan the
    // components again.
    ComponentLookup found{tag, nullptr, 0};
    for (auto& c : components_)
        if (void* t = cast(c.get())) {
            if (!found.first) found.first = t;
            ++found.count;
        }
    lookups_.push_back(found);
    return found;
}

}  // namespace engine
