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

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Rect GameObject::CanvasRect() const {
    float px = 0, py = 0;
    if (parent_) {
        Rect p = parent_->CanvasRect();
        px = p.x;
        py = p.y;
    }
    return Rect{px + localPosition_.x, py - localPosition_.y, width_, height_};
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(std::move(c));
}

}  // namespace engine
