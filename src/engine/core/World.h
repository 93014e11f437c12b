#pragma once

// The core: the object model only. Scene objects, components and their hooks, transforms, weak
// references and instance handles, timed sequences, the clocks, random numbers and the log. The
// World owns the objects and runs the frame's phases. Depends on the standard library alone; never
// includes scene data, a service, the runtime or a platform.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ids.h"
#include "engine/core/PassList.h"
#include "engine/core/Sequence.h"

namespace engine {

// Owns every scene object and component, runs their hooks in the frame's phases and schedules their
// timed sequences. Destruction is deferred: a destroyed object gets no further hooks from the moment
// it is destroyed and no longer resolves from a weak reference, but its memory is released at the end
// of the frame, so code that is still running in one of its hooks stays valid.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that weak references resolve in: the one most recently made that still exists.
  // Inline, as Resolve: every weak reference read goes through both.
  static World* Current() { return current_; }

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void DestroyComponent(Component* component);

  GameObject* Resolve(ObjectId id) const {
    if (id.IsNull() || id.index >= objects_.size()) return nullptr;
    const ObjectSlot& slot = objects_[id.index];
    return slot.serial == id.serial ? slot.object.get() : nullptr;
  }
  Component* Resolve(ComponentId id) const {
    if (id.IsNull() || id.index >= components_.size()) return nullptr;
    const ComponentSlot& slot = components_[id.index];
    return slot.serial == id.serial ? slot.component : nullptr;
  }

  // While building (a screen or a copy of a template), new objects and components get no hooks;
  // EndBuild then wakes the given roots in order: Awake and OnEnable of every active component, object
  // by object in hierarchy order. Builds nest.
  void BeginBuild();
  void EndBuild(const std::vector<GameObject*>& roots);
  bool IsBuilding() const { return building_ > 0; }

  // Frame phases, called by the engine in this order.
  void BeginFrame(std::uint64_t frame);
  void RunStartPass();
  void RunFixedStep();
  void RunUpdate();
  void RunSequences(double gameTime);
  void EndFrame();

  // Puts the component behind every component that exists now in the order of the frame's passes:
  // for a follower whose target is made at run time, such as a camera that steps after the craft
  // made on the screen's first frame. A pass under way reaches it again only if it takes in the
  // components made while it runs (the start pass does).
  void MoveToEndOfOrder(Component& component);
  // Component::HoldUpdateUntil: nothing for a component that is not live or has no Update.
  void HoldUpdate(Component& component, double since, double length);

  std::uint64_t StartSequence(Component& owner, Sequence sequence);
  void StopSequence(std::uint64_t handle);
  std::size_t RunningSequenceCount() const;

  // Root objects in creation order (destroyed ones are gone at once).
  const std::vector<GameObject*>& Roots() const { return roots_; }

  // The one walk over the scene: every object active in the hierarchy, depth first in hierarchy
  // order (roots in creation order, an object before its children, children in order), so a later
  // object is drawn over and hit before an earlier one. `visit(GameObject&)` may return false to end
  // the walk early. It allocates nothing; the visitor must not create, destroy or re-parent objects.
  template <class F>
  void ForEachActive(F&& visit) const {
    for (GameObject* root : roots_)
      if (!Walk(*root, visit, false)) return;
  }
  // Which objects and components a typed walk reaches: the live ones (enabled components of active
  // objects), or every one that is not destroyed, switched off or not (what a state dump shows).
  enum class Reach { Live, All };
  // Every component of type T (or derived from it) that `reach` takes in, in the same order; an
  // object's components in the order they were added. `visit(T&)` may return false to stop.
  template <class T, class F>
  void ForEach(F&& visit, Reach reach = Reach::Live) const {
    auto components = [&](GameObject& o) {
      for (const auto& c : o.components_) {
        if (c->destroyed_ || (reach == Reach::Live && !c->enabled_)) continue;
        if (T* t = dynamic_cast<T*>(c.get()); t && !Continue(visit, *t)) return false;
      }
      return true;
    };
    for (GameObject* root : roots_)
      if (!Walk(*root, components, reach == Reach::All)) return;
  }

  // Changes to tags, parents and whole builds count up this number, so that a cached answer about
  // the scene's layout (such as the main camera) knows when to look again.
  std::uint64_t LayoutVersion() const { return layoutVersion_; }
  void NoteLayoutChange() { ++layoutVersion_; }
  // Unique across all worlds of the program run.
  std::uint64_t Serial() const { return serial_; }
  // Destroys every object whose screen serial is not 0 (screen unload).
  void DestroySceneObjects();
  void SetCurrentSceneSerial(std::uint32_t serial) { currentSceneSerial_ = serial; }
  std::uint32_t CurrentSceneSerial() const { return currentSceneSerial_; }
  // Keeps an object (moved to the root) alive across screen loads.
  void DontDestroyOnLoad(GameObject* object);

  // Hooks owed when the active flag of `object` or an enabled flag changes.
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void OnAttached(Component& component);

 private:
  friend class GameObject;
  enum class Phase { Idle, Start, Fixed, Update, Sequences, EndOfFrame };

  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    std::uint64_t serial = 0;  // 0 while the slot is free or its object destroyed
  };
  struct ComponentSlot {
    Component* component = nullptr;
    std::uint64_t serial = 0;
  };
  struct SequenceRecord {
    std::uint64_t handle = 0;
    ObjectId owner;
    Sequence::Handle coroutine;
    bool cancelled = false;
  };

  void PropagateActive(GameObject& object, bool parentActive);
  void Wake(GameObject& object);
  void MakeLive(Component& c);
  void MakeNotLive(Component& c);
  bool IsLive(const Component& c) const;
  // Files the component in the pass lists exactly while it needs them: the start list while live
  // and not started, those of its hooks while live. Called whenever something IsLive reads changes.
  void Refile(Component& c);
  void File(Component& c, bool live);
  // Files again the held components that are due, before an Update pass begins.
  void WakeHeld();
  bool Blocked(const Component& c) const { return c.blockedUntilFrame_ > frame_; }
  void DestroyTree(GameObject& object);
  void CancelSequencesOf(const GameObject& object);
  void FinishSequence(std::size_t index);
  void ReleaseComponentSlot(Component& c);
  void RemoveRoot(GameObject* object);

  template <class F, class A>
  static bool Continue(F& visit, A& arg) {
    if constexpr (std::is_same_v<decltype(visit(arg)), bool>) {
      return visit(arg);
    } else {
      visit(arg);
      return true;
    }
  }
  template <class F>
  static bool Walk(GameObject& o, F& visit, bool inactiveToo) {
    if (!inactiveToo && !o.activeInHierarchy_) return true;
    if (!Continue(visit, o)) return false;
    for (GameObject* child : o.children_)
      if (!Walk(*child, visit, inactiveToo)) return false;
    return true;
  }

  static inline World* current_ = nullptr;
  std::vector<ObjectSlot> objects_;
  std::vector<std::uint32_t> freeObjectSlots_;
  std::vector<ComponentSlot> components_;
  std::vector<std::uint32_t> freeComponentSlots_;
  // The components each pass visits, in the order of the passes (by passOrder_, creation order
  // unless moved to the end): those waiting for their Start, and the live ones with an Update or a
  // FixedUpdate.
  PassList startList_;
  PassList updateList_;
  PassList fixedList_;
  std::vector<Component*> held_;  // live components left out of the Update pass for now, in no order
  std::uint64_t nextPassOrder_ = 1;
  std::vector<GameObject*> roots_;
  std::vector<std::uint32_t> destroyedObjects_;   // slots to free at the end of the frame
  std::vector<GameObject*> objectsWithDeadComponents_;
  std::vector<SequenceRecord> sequences_;
  std::uint64_t nextSequenceHandle_ = 1;
  int building_ = 0;
  Phase phase_ = Phase::Idle;
  std::uint64_t frame_ = 0;
  std::uint32_t currentSceneSerial_ = 1;
  World* previous_ = nullptr;
  std::uint64_t layoutVersion_ = 0;
  std::uint64_t serial_;
};

}  // namespace engine
