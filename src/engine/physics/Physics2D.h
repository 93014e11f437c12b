#pragma once

// Physics: 2D colliders and bodies over Box2D, overlap and distance queries, contacts as component
// hooks. A service floor: depends on core and scene; never includes the runtime or a platform.

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

// An axis-aligned box in world units.
struct Bounds {
  Vector2 center{};
  Vector2 extents{};  // half the size
  Vector2 Min() const { return center - extents; }
  Vector2 Max() const { return center + extents; }
  Vector2 Size() const { return extents * 2; }
};

// The minimum separation of two colliders A and B, with pointB = pointA + normal * distance up to
// the push below. `normal` points from A to B: it is the way B would go to get away from A.
//
// - Overlapping (`isOverlapped`): distance is minus the depth of the overlap, 0 for shapes that only
//   touch. Moving B by pointA - pointB ends the overlap and moves it no further than needed, plus a
//   small push so that the overlap queries then report the two apart: 1e-4 near the origin, four
//   units in the last place of the coordinates further out (1.2e-4 above 256, 2.4e-4 above 512).
//   pointB lies on B.
// - Apart: pointA and pointB are the nearest points, on A and on B, and distance > 0.
// - `isValid` is false, and nothing else is set, when either collider takes no part in queries.
struct ColliderDistance2D {
  bool isValid = false;
  bool isOverlapped = false;
  Vector2 pointA{};
  Vector2 pointB{};
  Vector2 normal{};
  float distance = 0;
};

// Overlap queries over every collider that takes part (its object active in the hierarchy, the
// collider enabled, its shape of some area) in the current world. Shapes that touch count as
// overlapping. Every query sees the colliders where their objects are now, including moves made
// earlier in the same physics step. Results come in the order the colliders were created, oldest
// first; the output vector is cleared and refilled, so a caller that keeps one allocates nothing in
// steady state.
class Physics2D {
 public:
  static void OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results);
  // An unrotated box of `size` centred on `center`.
  static void OverlapBoxAll(Vector2 center, Vector2 size, std::vector<Collider2D*>& results);
  // Every other collider that overlaps `collider`; none when `collider` itself takes no part.
  static void OverlapCollider(const Collider2D& collider, std::vector<Collider2D*>& results);
  // One look for many colliders: `found[i]` (resized to match) tells whether some other collider
  // that `counts` accepts overlaps `colliders[i]`, as OverlapCollider would find; false for one that
  // takes no part. Cheaper than a query each: the scene is brought up to date once, and no results
  // are gathered or ordered.
  static void OverlapAny(std::span<const Collider2D* const> colliders, bool (*counts)(const Collider2D&),
                         std::vector<bool>& found);
  static ColliderDistance2D Distance(const Collider2D& a, const Collider2D& b);
  // Whether the two overlap or touch; false when either takes no part.
  static bool IsTouching(const Collider2D& a, const Collider2D& b);
  // Gives `results` the room that queries in the current world would grow it to, so that a vector
  // made ready when its owner wakes (a pooled copy's, say) does not grow when the copy first looks,
  // deep into a run.
  static void ReserveResults(std::vector<Collider2D*>& results);
};

}  // namespace engine
