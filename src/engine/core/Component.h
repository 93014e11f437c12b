#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ids.h"
#include "engine/core/Sequence.h"

namespace engine {

class ComponentConfig;
class GameObject;
class Transform;
class World;

// Declares the name a component class is known by in data, in the state dump and to `tap NAME`,
// and which per-frame hooks the class has (every concrete component class declares it).
#define UPDRAFT_COMPONENT(ClassName)                                                      \
 public:                                                                                  \
  static constexpr std::string_view kTypeName = #ClassName;                               \
  std::string_view TypeName() const override { return kTypeName; }                        \
  unsigned FrameHooks() const override {                                                  \
    return HookIfOwn<decltype(&ClassName::Update)>(kUpdateHook) |                         \
           HookIfOwn<decltype(&ClassName::FixedUpdate)>(kFixedUpdateHook);                \
  }                                                                                       \
                                                                                          \
 private:

// A behaviour attached to a scene object. The world calls the hooks below; every hook but
// `OnDestroy` runs only while the object is active in the hierarchy and the component enabled.
//
//   Awake      once, when the object is first active (at once for a copy or an added component;
//              for a loaded screen, after every object of the screen exists)
//   OnEnable   each time the component becomes live (object active and component enabled)
//   OnDisable  each time it stops being live, and before OnDestroy
//   Start      once per lifetime, before its first Update or FixedUpdate
//   FixedUpdate every physics step; Update every displayed frame, after the frame's physics steps
//   OnDestroy  once, when the object or the component is destroyed (only if Awake ran)
//
// A component that becomes live during the per-frame steps gets its Start and first Update in the
// next frame.
class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual std::string_view TypeName() const = 0;

  // The per-frame hooks the class overrides, so that the world's passes visit only the components
  // that have something to do in them. UPDRAFT_COMPONENT answers for each class; a class without it
  // is visited by both passes.
  enum FrameHook : unsigned { kUpdateHook = 1, kFixedUpdateHook = 2 };
  virtual unsigned FrameHooks() const { return kUpdateHook | kFixedUpdateHook; }

  // Reads the component's designer-set fields from data. Called before Awake. The default reads
  // nothing, so any field in data is reported as unknown.
  virtual void Configure(ComponentConfig& config);
  // Writes the component's picture for the state dump into `out` (null on entry). The default
  // writes nothing. Keys come out sorted whatever the order they are set in.
  virtual void Describe(nlohmann::json& out) const;

  GameObject& GetGameObject() const { return *object_; }
  Transform& GetTransform() const;
  ComponentId Id() const { return id_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The object is active in the hierarchy, the component enabled and not destroyed.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // Starts a timed sequence owned by this component's object: it runs at once up to its first wait
  // and then resumes after each frame's Update; it ends for good when the object is switched off or
  // destroyed. Returns a handle for StopSequence (0 when the sequence finished at once or the object
  // is not active, in which case nothing runs).
  std::uint64_t StartSequence(Sequence sequence);
  void StopSequence(std::uint64_t handle);

  // Pointer notifications for the object under the pointer (a widget, or an object with a collider
  // that takes pointer input). Only the topmost object that handles pointers gets them.
  virtual bool HandlesPointer() const { return false; }
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}

  // The window lost (false) or regained (true) the player's attention.
  virtual void OnApplicationFocus(bool /*focused*/) {}
  // The window was minimised or hidden (true) or shown again (false).
  virtual void OnApplicationPause(bool /*paused*/) {}

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDestroy() {}

  // Spares a timer its visits: until `length` seconds of game time have passed since `since` (by
  // Time::HasElapsed, asked at the start of each frame's Update pass) the pass leaves this component
  // out, as its Update would find nothing to do before then. Once due it is visited every frame
  // again, and its Update still decides. The hold ends too when the component stops being live (a
  // pooled copy holds afresh in OnEnable); a later hold replaces an earlier one.
  void HoldUpdateUntil(double since, double length);

  // `hook` when the hook named by `&Class::Hook` (of type `Own`) is the class's own or an
  // intermediate base's, rather than this class's empty one.
  template <class Own>
  static constexpr unsigned HookIfOwn(unsigned hook) {
    return std::is_same_v<Own, void (Component::*)()> ? 0u : hook;
  }

 private:
  friend class World;
  friend class GameObject;
  friend class PassList;

  // The place in the order of the frame's passes: creation order, or later once moved to the end.
  std::uint64_t PassOrder() const { return passOrder_; }

  GameObject* object_ = nullptr;
  ComponentId id_{};
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable is still owed
  bool destroyed_ = false;
  std::uint64_t blockedUntilFrame_ = 0;  // no Start/Update before this frame number
  std::uint64_t passOrder_ = 0;
  unsigned frameHooks_ = 0;  // FrameHooks(), read once when attached
  bool inStartList_ = false;
  bool inUpdateList_ = false;
  bool inFixedList_ = false;
  bool updateHeld_ = false;  // left out of the Update pass until holdLength_ has passed since holdSince_
  double holdSince_ = 0;
  double holdLength_ = 0;
};

}  // namespace engine
