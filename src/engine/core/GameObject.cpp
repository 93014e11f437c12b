/*
 * Carries out the changes to a scene object that its world must hear about, and the lookups
 * through its children and components. An object hangs either in its parent's child list or in the
 * world's list of roots, and re-parenting moves it between them.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  // A repeated call with the same value sends the world no notification.
  if (destroyed_ || activeSelf_ == active) return;
  activeSelf_ = active;
  world_.OnActiveChanged(*this);
}

GameObject& GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

void GameObject::SetTag(std::string tag) {
  tag_ = std::move(tag);
  world_.NoteLayoutChange();
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_ || parent == this || destroyed_) return;
  world_.NoteLayoutChange();
  // Read before the links change and written back afterwards, since the position is to survive the
  // change of parent.
  const Vector3 position = transform_.Position();
  const Vector3 euler = transform_.EulerAngles();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    std::erase(world_.roots_, this);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else {
    world_.roots_.push_back(this);
  }
  transform_.SetPosition(position);
  transform_.SetEulerAngles(euler);
  transform_.MarkChanged();
  world_.OnActiveChanged(*this);
}

// Takes one name per step: "Panel/Button" finds child Panel, then its child Button. The first
// namesake wins, with no backtracking to later ones; an empty path returns the object itself.
GameObject* GameObject::Find(std::string_view path) {
  GameObject* current = this;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    GameObject* next = nullptr;
    for (GameObject* child : current->children_)
      if (child->name_ == part) {
        next = child;
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner must be set before the world is told, as the component's hooks may run inside that
  // call.
  raw->object_ = this;
  components_.push_back(std::move(component));
  world_.OnAttached(*raw);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && c->TypeName() == typeName) return c.get();
  return nullptr;
}

}  // namespace engine
