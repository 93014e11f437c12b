#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Time.h"

namespace engine {
namespace {

// Serial numbers are unique across all worlds of the program run, so a weak reference taken in one
// world never resolves in a later one.
std::uint64_t NextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

std::uint64_t NextWorldSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

}  // namespace

// Room for every timed copy a busy screen holds at once (as the pass lists make room for theirs),
// so that holding allocates nothing in play.
World::World() : previous_(current_), serial_(NextWorldSerial()) {
  current_ = this;
  held_.reserve(512);
}

World::~World() {
  std::vector<GameObject*> roots = roots_;
  for (GameObject* root : roots) Destroy(root);
  for (SequenceRecord& r : sequences_)
    if (r.coroutine) r.coroutine.destroy();
  sequences_.clear();
  EndFrame();
  if (current_ == this) current_ = previous_;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  std::uint32_t index;
  if (!freeObjectSlots_.empty()) {
    index = freeObjectSlots_.back();
    freeObjectSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(objects_.size());
    objects_.emplace_back();
  }
  ObjectSlot& slot = objects_[index];
  slot.object = std::make_unique<GameObject>(*this, std::move(name));
  // A fresh serial retires old ids: if slot 3 held serial 7 and now gets 12, id {3, 7} no longer
  // resolves.
  slot.serial = NextSerial();
  GameObject* object = slot.object.get();
  object->id_ = {index, slot.serial};
  object->sceneSerial_ = currentSceneSerial_;
  if (parent) {
    object->parent_ = parent;
    parent->children_.push_back(object);
    // A child takes its parent's screen serial, so an object created under a kept one (serial 0)
    // is kept too.
    object->sceneSerial_ = parent->sceneSerial_;
    object->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(object);
  }
  return object;
}

void World::OnAttached(Component& c) {
  std::uint32_t index;
  if (!freeComponentSlots_.empty()) {
    index = freeComponentSlots_.back();
    freeComponentSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(components_.size());
    components_.emplace_back();
  }
  components_[index] = {&c, NextSerial()};
  c.id_ = {index, components_[index].serial};
  c.passOrder_ = nextPassOrder_++;
  c.frameHooks_ = c.FrameHooks();
  Refile(c);
  // Hooks wait for EndBuild during a build, and for activation on an inactive object. Awake runs
  // even for a disabled component, and it may disable or destroy it, so liveness is read again
  // before OnEnable.
  if (!building_ && c.object_->activeInHierarchy_) {
    c.awoken_ = true;
    c.Awake();
    if (IsLive(c)) MakeLive(c);
  }
}

bool World::IsLive(const Component& c) const {
  return !c.destroyed_ && c.enabled_ && c.object_->activeInHierarchy_ && !c.object_->destroyed_;
}

void World::Refile(Component& c) { File(c, IsLive(c)); }

void World::File(Component& c, bool live) {
  if (const bool waiting = live && !c.started_; c.inStartList_ != waiting) {
    if (waiting) startList_.Add(c);
    else startList_.Remove(c);
    c.inStartList_ = waiting;
  }
  if (c.updateHeld_ && !live) {
    c.updateHeld_ = false;
    std::erase(held_, &c);
  }
  if (const bool updating = live && !c.updateHeld_;
      (c.frameHooks_ & Component::kUpdateHook) && c.inUpdateList_ != updating) {
    if (updating) updateList_.Add(c);
    else updateList_.Remove(c);
    c.inUpdateList_ = updating;
  }
  if ((c.frameHooks_ & Component::kFixedUpdateHook) && c.inFixedList_ != live) {
    if (live) fixedList_.Add(c);
    else fixedList_.Remove(c);
    c.inFixedList_ = live;
  }
}

void World::MakeLive(Component& c) {
  if (c.enableCalled_) return;
  // Made live during Update of frame 10, it is blocked until 11: Blocked tests 11 > 10, so neither
  // Start nor Update runs this frame. The start and fixed phases set no block.
  if (phase_ == Phase::Update || phase_ == Phase::Sequences || phase_ == Phase::EndOfFrame)
    c.blockedUntilFrame_ = frame_ + 1;
  c.enableCalled_ = true;
  c.OnEnable();
}

void World::MakeNotLive(Component& c) {
  if (!c.enableCalled_) return;
  // Cleared before the hook, so an OnDisable that leads back here does not run a second time for
  // one OnEnable.
  c.enableCalled_ = false;
  c.OnDisable();
}

void World::OnEnabledChanged(Component& c) {
  Refile(c);
  if (building_ || c.destroyed_ || !c.object_->activeInHierarchy_) return;
  if (c.enabled_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (IsLive(c)) MakeLive(c);
  } else {
    MakeNotLive(c);
  }
}

void World::OnActiveChanged(GameObject& object) {
  if (object.destroyed_) return;
  const bool parentActive = !object.parent_ || object.parent_->activeInHierarchy_;
  PropagateActive(object, parentActive);
}

void World::PropagateActive(GameObject& object, bool parentActive) {
  const bool now = parentActive && object.activeSelf_;
  if (now == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = now;
  for (const auto& c : object.components_) Refile(*c);
  if (now) {
    if (!building_) Wake(object);
  } else {
    // Cancelled for good: activating the object again does not resume them.
    CancelSequencesOf(object);
    if (!building_)
      for (std::size_t i = 0; i < object.components_.size(); ++i) MakeNotLive(*object.components_[i]);
  }
  // Hooks may re-parent or destroy children, so the list is read by index and re-checked each time.
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    GameObject* child = object.children_[i];
    if (!child->destroyed_ && child->parent_ == &object) PropagateActive(*child, object.activeInHierarchy_);
  }
}

void World::Wake(GameObject& object) {
  // Each component gets Awake and OnEnable before the next one's Awake. A hook can deactivate the
  // object or destroy later components, hence the test on every turn.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_ || !object.activeInHierarchy_) continue;
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
    }
    if (IsLive(c)) MakeLive(c);
  }
}

void World::BeginBuild() { ++building_; }

void World::EndBuild(const std::vector<GameObject*>& roots) {
  assert(building_ > 0);
  // Only the outermost build wakes anything, and just the roots passed to it, so the roots of an
  // inner build need to be among or below those.
  if (--building_ > 0) return;
  NoteLayoutChange();
  // Pre-order walk over each root's tree, in child order.
  std::vector<GameObject*> pending;
  // Pushed in reverse because the stack pops from the back: roots A (children a1, a2) and B are
  // visited as A, a1, a2, B.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) pending.push_back(*it);
  std::vector<GameObject*> visit;
  while (!pending.empty()) {
    GameObject* o = pending.back();
    pending.pop_back();
    visit.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) pending.push_back(*it);
  }
  // Ids, not pointers: a hook may destroy an object further on, and Resolve then skips it.
  std::vector<ObjectId> ids;
  ids.reserve(visit.size());
  for (GameObject* o : visit) ids.push_back(o->id_);
  for (ObjectId id : ids)
    if (GameObject* o = Resolve(id); o && o->activeInHierarchy_) Wake(*o);
}

void World::BeginFrame(std::uint64_t frame) { frame_ = frame; }

void World::RunStartPass() {
  if (startList_.Empty()) return;
  phase_ = Phase::Start;
  // Hooks run here may make more components live: those behind the one running are started in
  // this pass, those before it in the next one, as a fresh pass would find them. One held back to
  // the next frame stays filed.
  startList_.Begin();
  while (Component* c = startList_.Next()) {
    if (Blocked(*c)) continue;
    // Marked and taken off the start list before the hook, so Start runs once even if it disables
    // and re-enables its own component.
    c->started_ = true;
    Refile(*c);
    c->Start();
  }
  startList_.End();
  phase_ = Phase::Idle;
}

// Both passes reach the components that existed when they began, in order, as they are when their
// turn comes: live, started and not held back to the next frame. The lists hold live components
// only (a component that stops being live leaves them at once, as a hole while they are walked), so
// liveness is not asked again here.
void World::RunFixedStep() {
  phase_ = Phase::Fixed;
  const std::uint64_t limit = nextPassOrder_;
  fixedList_.Begin();
  while (Component* c = fixedList_.Next(limit))
    if (c->started_ && !Blocked(*c)) c->FixedUpdate();
  fixedList_.End();
  phase_ = Phase::Idle;
}

void World::HoldUpdate(Component& c, double since, double length) {
  if (!(c.frameHooks_ & Component::kUpdateHook) || !IsLive(c)) return;
  c.holdSince_ = since;
  c.holdLength_ = length;
  if (!c.updateHeld_) {
    c.updateHeld_ = true;
    held_.push_back(&c);
  }
  Refile(c);
}

void World::WakeHeld() {
  const double now = Time::GameTime();
  for (std::size_t i = 0; i < held_.size();) {
    Component& c = *held_[i];
    if (!Time::HasElapsed(now - c.holdSince_, c.holdLength_)) {
      ++i;
      continue;
    }
    c.updateHeld_ = false;
    held_[i] = held_.back();
    held_.pop_back();
    Refile(c);
  }
}

void World::RunUpdate() {
  if (!held_.empty()) WakeHeld();
  phase_ = Phase::Update;
  const std::uint64_t limit = nextPassOrder_;
  updateList_.Begin();
  while (Component* c = updateList_.Next(limit))
    if (c->started_ && !Blocked(*c)) c->Update();
  updateList_.End();
  phase_ = Phase::Idle;
}

// Takes over the coroutine, and destroys it if the owner is destroyed or inactive. A return of 0
// means there is nothing to stop: it was empty, refused, cancelled or finished within its first
// run.
std::uint64_t World::StartSequence(Component& owner, Sequence sequence) {
  Sequence::Handle h = sequence.Release();
  if (!h) return 0;
  GameObject& object = owner.GetGameObject();
  if (object.destroyed_ || !object.activeInHierarchy_ || owner.destroyed_) {
    h.destroy();
    return 0;
  }
  const std::uint64_t handle = nextSequenceHandle_++;
  // Recorded before it first runs, so destroying or deactivating the owner from inside the
  // sequence can cancel it.
  sequences_.push_back({handle, object.id_, h, false});
  const std::size_t index = sequences_.size() - 1;
  h.resume();  // runs at once up to its first wait
  // The vector may have grown while the sequence ran (it may start others): find it again.
  for (std::size_t i = index; i < sequences_.size(); ++i) {
    if (sequences_[i].handle != handle) continue;
    if (sequences_[i].cancelled || h.done()) {
      FinishSequence(i);
      return 0;
    }
    return handle;
  }
  return 0;
}

void World::StopSequence(std::uint64_t handle) {
  // Marked only, because the sequence may be stopping itself, and destroying a coroutine while it
  // runs is undefined behaviour.
  for (SequenceRecord& r : sequences_)
    if (r.handle == handle) r.cancelled = true;
}

std::size_t World::RunningSequenceCount() const {
  return static_cast<std::size_t>(
      std::count_if(sequences_.begin(), sequences_.end(), [](const SequenceRecord& r) { return !r.cancelled; }));
}

void World::CancelSequencesOf(const GameObject& object) {
  for (SequenceRecord& r : sequences_)
    if (r.owner == object.id_) r.cancelled = true;
}

void World::FinishSequence(std::size_t index) {
  // The record stays, marked cancelled, until EndFrame erases it, so the indexes RunSequences
  // works with remain right.
  if (sequences_[index].coroutine) sequences_[index].coroutine.destroy();
  sequences_[index].coroutine = {};
  sequences_[index].cancelled = true;
}

void World::RunSequences(double gameTime) {
  phase_ = Phase::Sequences;
  // Sequences started during this loop have already run to their first wait, so they are left for
  // the next call.
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (sequences_[i].cancelled) continue;
    Sequence::Handle h = sequences_[i].coroutine;
    const auto& p = h.promise();
    const bool ready = p.waitSeconds <= 0 ? true : Time::HasElapsed(gameTime - p.waitStart, p.waitSeconds);
    if (!ready) continue;
    const std::uint64_t handle = sequences_[i].handle;
    h.resume();
    // Index i still holds this record: records are only appended or marked during a frame.
    if (sequences_[i].handle == handle && (sequences_[i].cancelled || h.done())) FinishSequence(i);
  }
  phase_ = Phase::Idle;
}

void World::DestroyComponent(Component* c) {
  if (!c || c->destroyed_) return;
  MakeNotLive(*c);
  c->destroyed_ = true;
  if (c->awoken_) c->OnDestroy();
  ReleaseComponentSlot(*c);
  objectsWithDeadComponents_.push_back(c->object_);
}

void World::MoveToEndOfOrder(Component& c) {
  if (c.destroyed_) return;
  // Out of the pass lists and back in at its new place.
  File(c, false);
  // Changed only while out of the lists, since they are ordered by this number.
  c.passOrder_ = nextPassOrder_++;
  Refile(c);
}

void World::ReleaseComponentSlot(Component& c) {
  Refile(c);  // destroyed: out of the pass lists
  // Clearing the serial ends lookups. The slot can be reused at once, as the component's memory
  // belongs to its object, not to the slot.
  components_[c.id_.index].serial = 0;
  components_[c.id_.index].component = nullptr;
  freeComponentSlots_.push_back(c.id_.index);
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  if (object->parent_) {
    auto& siblings = object->parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), object));
    object->parent_ = nullptr;
  } else {
    RemoveRoot(object);
  }
  DestroyTree(*object);
}

void World::RemoveRoot(GameObject* object) {
  auto it = std::find(roots_.begin(), roots_.end(), object);
  if (it != roots_.end()) roots_.erase(it);
}

void World::DestroyTree(GameObject& object) {
  // Set first so that a hook calling Destroy on this object returns at once. Its OnDisable hooks
  // all come before its first OnDestroy, and its own hooks before those of its children.
  object.destroyed_ = true;
  CancelSequencesOf(object);
  for (std::size_t i = 0; i < object.components_.size(); ++i) MakeNotLive(*object.components_[i]);
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    if (c.awoken_) c.OnDestroy();
    ReleaseComponentSlot(c);
  }
  object.activeInHierarchy_ = false;
  objects_[object.id_.index].serial = 0;
  // Unlike a component's, this slot waits for EndFrame, because it owns the object's memory and
  // one of the object's hooks may still be running.
  destroyedObjects_.push_back(object.id_.index);
  std::vector<GameObject*> children = object.children_;
  for (GameObject* child : children) DestroyTree(*child);
}

void World::DestroySceneObjects() {
  std::vector<GameObject*> roots = roots_;
  for (GameObject* root : roots)
    if (root->sceneSerial_ != 0) Destroy(root);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->destroyed_) return;
  NoteLayoutChange();
  // The whole tree is marked from the root, because a child could not outlive a root that is
  // unloaded.
  GameObject& root = object->Root();
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->sceneSerial_ = 0;
    for (GameObject* child : o->children_) stack.push_back(child);
  }
}

void World::EndFrame() {
  phase_ = Phase::EndOfFrame;
  // Coroutines go first, while the objects and components they may refer to still exist.
  if (!sequences_.empty()) {
    for (SequenceRecord& r : sequences_)
      if (r.cancelled && r.coroutine) {
        r.coroutine.destroy();
        r.coroutine = {};
      }
    std::erase_if(sequences_, [](const SequenceRecord& r) { return r.cancelled; });
  }
  for (GameObject* o : objectsWithDeadComponents_) {
    if (o->destroyed_) continue;  // freed with its object below
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
  }
  objectsWithDeadComponents_.clear();
  // Children are freed with their slots too; a parent's destructor must not touch them.
  for (std::uint32_t index : destroyedObjects_) {
    objects_[index].object.reset();
    freeObjectSlots_.push_back(index);
  }
  destroyedObjects_.clear();
  phase_ = Phase::Idle;
}

}  // namespace engine
