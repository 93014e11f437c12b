#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ids.h"
#include "engine/core/World.h"

namespace engine {

// A weak reference to a scene object of the current world: it reads as null once the object is
// destroyed (alone or with its screen), never as a dangling pointer.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* object) : id_(object ? object->Id() : ObjectId{}) {}  // NOLINT: implicit on purpose

  GameObject* Get() const { return World::Current() ? World::Current()->Resolve(id_) : nullptr; }
  GameObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsSet() const { return !id_.IsNull(); }
  ObjectId Id() const { return id_; }

 private:
  ObjectId id_{};
};

// A weak reference to a component of the current world.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* component) : id_(component ? component->Id() : ComponentId{}) {}  // NOLINT

  T* Get() const {
    World* w = World::Current();
    return w ? static_cast<T*>(w->Resolve(id_)) : nullptr;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsSet() const { return !id_.IsNull(); }

 private:
  ComponentId id_{};
};

}  // namespace engine
