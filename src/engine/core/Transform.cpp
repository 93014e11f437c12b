/*
 * Keeps the local values of scene objects and derives their world values on demand. Every change
 * goes through Touch, which takes a fresh stamp from one program-wide counter and puts the
 * transform on the changed list unless its followers absorb the change. Readers go through Cached,
 * which compares the newest stamp up the parent chain with the one its values were made at and
 * recomputes only on a difference. Setters of world values convert to local ones first, so the
 * local values remain the only source.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

Vector3 RotateZ(Vector3 v, float degrees) {
  if (degrees == 0.0f) return v;
  const float r = degrees * Mathf::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

std::uint64_t lastStamp = 0;
std::uint64_t changedListLosses = 0;

// Reserved to the cap at which Touch empties it, so listing a transform never reallocates.
std::vector<Transform*>& ChangedList() {
  static std::vector<Transform*> list = [] {
    std::vector<Transform*> l;
    l.reserve(Transform::kMaxChanged);
    return l;
  }();
  return list;
}

const Transform* ParentTransform(const GameObject& o) {
  return o.Parent() ? &o.Parent()->GetTransform() : nullptr;
}

}  // namespace

// Refreshes the parents first by recursion. Stamps start at 1, so the initial version 0 never
// matches and the first read always computes.
const Transform::WorldValues& Transform::Cached() const {
  const std::uint64_t version = WorldVersion();
  if (world_.version == version) return world_;
  const Transform* parent = ParentTransform(owner_);
  // The parent's values looked up once: TransformPoint, LossyScale and RotationZ of the parent, by
  // the same arithmetic.
  const WorldValues* up = parent ? &parent->Cached() : nullptr;
  WorldValues w;
  w.version = version;
  if (up) {
    const Vector3 p = up->scale;
    // Scale, then turn, then shift: under a parent at (10, 0) with scale 2 and rotation 90, local
    // (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
    w.position = up->position + Turned(*up, {localPosition_.x * p.x, localPosition_.y * p.y, localPosition_.z * p.z});
    w.scale = {localScale_.x * p.x, localScale_.y * p.y, localScale_.z * p.z};
  } else {
    w.position = localPosition_;
    w.scale = localScale_;
  }
  w.rotationZ = localEuler_.z + (up ? up->rotationZ : 0.0f);
  if (w.rotationZ != 0.0f) {
    const float r = w.rotationZ * Mathf::Deg2Rad;
    w.cos = std::cos(r);
    w.sin = std::sin(r);
  }
  world_ = w;
  return world_;
}

// As RotateZ by the world rotation, with its cosine and sine worked out once.
Vector3 Transform::Turned(const WorldValues& w, Vector3 v) {
  if (w.rotationZ == 0.0f) return v;
  return {v.x * w.cos - v.y * w.sin, v.x * w.sin + v.y * w.cos, v.z};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const WorldValues& w = Cached();
  const Vector3 s = w.scale;
  const Vector3 scaled{local.x * s.x, local.y * s.y, local.z * s.z};
  return w.position + Turned(w, scaled);
}

// Undoes TransformPoint in reverse order: shift, turn back, unscale. An axis with scale 0 has no
// inverse and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 s = LossyScale();
  const Vector3 d = RotateZ(world - Position(), -RotationZ());
  return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vector3 Transform::Position() const { return Cached().position; }

void Transform::SetPosition(Vector3 worldPosition) {
  const Transform* parent = ParentTransform(owner_);
  localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
  Touch();
}

float Transform::RotationZ() const { return Cached().rotationZ; }

Vector3 Transform::EulerAngles() const {
  return {localEuler_.x, localEuler_.y, RotationZ()};
}

void Transform::SetEulerAngles(Vector3 worldEuler) {
  const Transform* parent = ParentTransform(owner_);
  localEuler_ = {worldEuler.x, worldEuler.y, worldEuler.z - (parent ? parent->RotationZ() : 0.0f)};
  Touch();
}

// The new stamp comes before the early returns, since cached values go stale even when the
// transform is already listed or its followers take the change. Children rule out the shortcut
// because their world values move too.
void Transform::Touch() {
  version_ = ++lastStamp;
  if (changedIndex_ != kNotListed) return;
  if (firstFollower_ && owner_.Children().empty() && FollowersTakeChange()) return;
  std::vector<Transform*>& list = ChangedList();
  if (list.size() >= kMaxChanged) {
    ClearChanged();
    ++changedListLosses;
  }
  changedIndex_ = static_cast<std::uint32_t>(list.size());
  list.push_back(this);
}

// Once one follower declines, the transform is listed, and a reader of the list looks at every
// follower on it anyway.
bool Transform::FollowersTakeChange() {
  for (TransformFollower* f = firstFollower_; f; f = f->nextFollower_)
    if (!f->TakeChange()) return false;
  return true;
}

Transform::~Transform() {
  if (changedIndex_ == kNotListed) return;
  // The last one listed takes this one's place.
  std::vector<Transform*>& list = ChangedList();
  // Keeps each listed transform's index equal to its place in the list without shifting the rest.
  // When this one is itself the last, the swap changes nothing and the pop removes it.
  Transform* last = list.back();
  list[changedIndex_] = last;
  last->changedIndex_ = changedIndex_;
  list.pop_back();
}

// The follower must not be listed already, or the links would form a loop.
void Transform::AddFollower(TransformFollower& follower) {
  follower.nextFollower_ = firstFollower_;
  firstFollower_ = &follower;
}

void Transform::RemoveFollower(TransformFollower& follower) {
  // Walking the links rather than the followers lets the head be unlinked like any other. A
  // follower that is not listed is ignored.
  for (TransformFollower** link = &firstFollower_; *link; link = &(*link)->nextFollower_) {
    if (*link == &follower) {
      *link = follower.nextFollower_;
      follower.nextFollower_ = nullptr;
      return;
    }
  }
}

const std::vector<Transform*>& Transform::Changed() { return ChangedList(); }

void Transform::ClearChanged() {
  std::vector<Transform*>& list = ChangedList();
  // Without this reset, Touch would take these transforms as still listed and never list them
  // again.
  for (Transform* t : list) t->changedIndex_ = kNotListed;
  list.clear();
}

std::uint64_t Transform::ChangedListLosses() { return changedListLosses; }

std::uint64_t Transform::NewestVersion() { return lastStamp; }

// Stamps are unique and growing, so a change anywhere up the chain raises this maximum above every
// earlier result.
std::uint64_t Transform::WorldVersion() const {
  std::uint64_t newest = version_;
  for (const GameObject* o = owner_.Parent(); o; o = o->Parent()) newest = std::max(newest, o->GetTransform().version_);
  return newest;
}

Vector3 Transform::LossyScale() const { return Cached().scale; }

// The delta is turned but not scaled: at world rotation 90, a Self move of (1, 0) shifts the world
// position by (0, 1).
void Transform::Translate(Vector3 delta, Space relativeTo) {
  const Vector3 worldDelta = relativeTo == Space::Self ? Turned(Cached(), delta) : delta;
  SetPosition(Position() + worldDelta);
}

}  // namespace engine
