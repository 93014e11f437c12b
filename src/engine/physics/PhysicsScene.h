#pragma once

// Internal to the physics layer: the Box2D side of the colliders. Nothing outside
// src/engine/physics includes this header.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

// A collider's shape in Box2D form, its place in the broad phase and the transform values it was
// last placed with.
struct ColliderShape {
  b2PolygonShape polygon;
  b2CircleShape circle;
  bool isCircle = false;
  bool empty = false;  // no area (too few or collinear points, a zero size): finds nothing
  b2Transform xf;
  int proxy = -1;                   // broad-phase proxy; -1 while the collider takes no part
  std::uint64_t worldVersion = 0;   // the transform's WorldVersion() when last placed
  std::uint64_t shapeKey = 0;
  Vector2 scale{0, 0};

  const b2Shape& Shape() const {
    return isCircle ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(polygon);
  }
  b2AABB Aabb() const;
};

// The one broad phase of the program. Colliders join it while they take part in queries; each
// query first brings the moved ones up to date (checking a counter per collider), so a query in a
// physics step sees every position set earlier in that step.
class PhysicsScene {
 public:
  static PhysicsScene& Get();

  void Add(Collider2D& c);
  void Remove(Collider2D& c);
  // Re-places one collider if its transform or shape changed since it was last placed.
  void Sync(Collider2D& c);
  // Re-places every moved collider. A change of a collider's own size, radius, points or offset
  // is looked for once per frame (and at once for the colliders a query names), which keeps the
  // per-query cost to one counter comparison per collider.
  void SyncAll();

  // Candidates whose fat bounds touch `box`, in no particular order.
  template <class F>
  void Query(const b2AABB& box, F&& onCandidate) {
    Callback<F> cb{onCandidate, tree_};
    tree_.Query(&cb, box);
  }

  // Every collider that overlaps `shape` at `xf` (except `self`), sorted oldest first.
  void Overlaps(const b2Shape& shape, const b2Transform& xf, const Collider2D* self, std::vector<Collider2D*>& out);

 private:
  template <class F>
  struct Callback {
    F& f;
    b2DynamicTree& tree;
    bool QueryCallback(int32 proxy) {
      f(static_cast<Collider2D*>(tree.GetUserData(proxy)));
      return true;
    }
  };

  void Place(Collider2D& c, std::uint64_t version, bool checkShape);

  b2DynamicTree tree_;
  std::vector<Collider2D*> live_;
  std::uint64_t shapesCheckedFrame_ = ~0ull;
};

}  // namespace engine
