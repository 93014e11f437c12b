#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// A cache of world values kept for one transform (a collider's shape in the world), listed on it.
class TransformFollower {
 public:
  TransformFollower* NextFollower() const { return nextFollower_; }
  // Told that its transform, which has no children, changed. Returns whether it took the change in
  // itself; when every follower does, the transform stays off Transform::Changed().
  virtual bool TakeChange() = 0;

 protected:
  TransformFollower() = default;
  ~TransformFollower() = default;

 private:
  friend class Transform;
  TransformFollower* nextFollower_ = nullptr;
};

// Position, Euler angles (degrees) and scale of a scene object relative to its parent. The world is
// 2D: children follow their parent's position, z rotation and scale; x and y angles are kept as
// data (a template may set them) but do not turn children.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) { Touch(); }
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
  }
  Vector3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 e) {
    localEuler_ = e;
    Touch();
  }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
  }

  Vector3 Position() const;
  void SetPosition(Vector3 worldPosition);
  // The world z rotation in degrees: the sum of the z angles up the parent chain.
  float RotationZ() const;
  Vector3 EulerAngles() const;
  void SetEulerAngles(Vector3 worldEuler);
  // The product of the scales up the parent chain.
  Vector3 LossyScale() const;

  // Moves along the object's own axes (Space::Self, turned by its world z rotation) or the world's.
  void Translate(Vector3 delta, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDelta) {
    localEuler_ += eulerDelta;
    Touch();
  }

  // Maps a point given in this object's local frame to the world, and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  GameObject& Owner() const { return owner_; }

  // The world values, worked out once after each change anywhere up the parent chain (which
  // WorldVersion tells) by the same arithmetic as ever: a frame reads them many times over (the
  // queries, the pilot's look at the course, every child's own world values).
  struct WorldValues {
    std::uint64_t version = 0;  // the WorldVersion they were worked out at; none is 0
    Vector3 position{};
    Vector3 scale{};
    float rotationZ = 0;
    float cos = 1, sin = 0;  // of rotationZ in radians, by std::cos and std::sin
  };
  // Position, LossyScale, RotationZ and WorldVersion in one look.
  const WorldValues& WorldPose() const { return Cached(); }

  // Grows with every change of this transform's local values (and re-parenting). WorldVersion sums it
  // up the parent chain, so a cache of world values (a collider's) is stale exactly when it differs.
  std::uint64_t Version() const { return version_; }
  std::uint64_t WorldVersion() const;
  // The newest version of any transform in the program: while it stands still, no transform changed.
  static std::uint64_t NewestVersion();
  void MarkChanged() { Touch(); }

  // The transforms changed (or re-parented) since the last ClearChanged, each listed once, in no set
  // order: for a cache of world values that looks again only at what moved and below it. A childless
  // transform whose followers all took the change in (TransformFollower::TakeChange) is left off. Left
  // unread, the list is emptied at kMaxChanged entries and ChangedListLosses() grows: a reader that
  // sees it grow must take everything as changed.
  static constexpr std::size_t kMaxChanged = 4096;
  static const std::vector<Transform*>& Changed();
  static void ClearChanged();
  static std::uint64_t ChangedListLosses();
  // The caches of world values (colliders) that follow this transform: a reader of Changed() finds
  // them here instead of looking through the object's components. A follower is listed once, until
  // it is removed; the newest first.
  void AddFollower(TransformFollower& follower);
  void RemoveFollower(TransformFollower& follower);
  TransformFollower* FirstFollower() const { return firstFollower_; }

 private:
  const WorldValues& Cached() const;
  // `v` turned by the world z rotation.
  static Vector3 Turned(const WorldValues& w, Vector3 v);

  GameObject& owner_;
  Vector3 localPosition_{};
  Vector3 localEuler_{};
  void Touch();
  bool FollowersTakeChange();

  Vector3 localScale_{1, 1, 1};
  std::uint64_t version_;
  static constexpr std::uint32_t kNotListed = ~0u;
  std::uint32_t changedIndex_ = kNotListed;  // the place in Changed()
  TransformFollower* firstFollower_ = nullptr;
  mutable WorldValues world_;
};

}  // namespace engine
