#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ids.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A scene object: a name, a tag, an own active flag, a place in a hierarchy (children in a fixed
// order), a transform and components. Objects are made and destroyed only through the world, which
// keeps their memory until the end of the frame in which they were destroyed.
class GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool ActiveSelf() const { return activeSelf_; }
  // The object and all its parents are active: the object is "visible" in the scene.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  GameObject* Parent() const { return parent_; }
  GameObject& Root();
  const std::vector<GameObject*>& Children() const { return children_; }
  // Re-parents the object, keeping its world position.
  void SetParent(GameObject* parent);
  // Finds a descendant by a path of names ("Panel/Button"); nullptr when there is none.
  GameObject* Find(std::string_view path);

  ObjectId Id() const { return id_; }
  bool IsDestroyed() const { return destroyed_; }
  World& GetWorld() const { return world_; }
  // Which loaded screen the object belongs to; 0 for objects kept alive across loads.
  std::uint32_t SceneSerial() const { return sceneSerial_; }

  // Adds a component; on an active object its Awake and OnEnable run at once (unless the world is
  // building a screen or a copy, which wakes all its objects together when they all exist).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }
  void Attach(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  Component* GetComponent(std::string_view typeName) const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  }
  // Searches the object and then its descendants, depth first in child order. Inactive objects are
  // skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (GameObject* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  // Searches the object and then its parents.
  template <class T>
  T* GetComponentInParent() {
    for (GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;

  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  ObjectId id_{};
  std::uint32_t sceneSerial_ = 0;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
