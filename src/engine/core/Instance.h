#pragma once

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

// The static `Instance` of a manager class: a weak handle that reads as no instance once its
// object is destroyed or its screen unloaded.
//
//   static inline InstanceRef<GameManager> Instance;
//   if (GameManager::Instance) GameManager::Instance->hasGameStarted = true;
template <class T>
class InstanceRef {
 public:
  T* Get() const { return ref_.Get(); }
  T* operator->() const { return ref_.Get(); }
  // Only after a test that the instance exists.
  T& operator*() const { return *ref_.Get(); }
  explicit operator bool() const { return ref_.Get() != nullptr; }
  void Set(T* instance) { ref_ = ComponentRef<T>(instance); }
  void Clear() { ref_ = ComponentRef<T>(); }

 private:
  ComponentRef<T> ref_;
};

// The managers' registration, called on creation: the first live one becomes the instance; a newcomer
// while one lives destroys its own scene object at once, so it gets no first-frame or per-frame hook.
// Returns whether `self` is the instance.
template <class T>
bool RegisterSingleton(InstanceRef<T>& instance, T& self) {
  if (instance && instance.Get() != &self) {
    World::Current()->Destroy(&self.GetGameObject());
    return false;
  }
  instance.Set(&self);
  return true;
}

// The network classes' registration: a duplicate logs a line and removes only itself, leaving the
// rest of its object alone.
template <class T>
bool RegisterNetworkSingleton(InstanceRef<T>& instance, T& self) {
  if (instance && instance.Get() != &self) {
    Log::Info("Instance already exists, destroying objects");
    World::Current()->DestroyComponent(&self);
    return false;
  }
  instance.Set(&self);
  return true;
}

// Registration without a test: the newest object takes over the reference.
template <class T>
void TakeOverInstance(InstanceRef<T>& instance, T& self) {
  instance.Set(&self);
}

}  // namespace engine
