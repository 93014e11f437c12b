#pragma once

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

// The minimum separation of two colliders A and B. When they overlap (`isOverlapped`, distance < 0),
// moving B by pointA - pointB ends the overlap and moves it no further than needed; when they are
// apart, pointA and pointB are the nearest points and distance > 0. `normal` points from A to B.
struct ColliderDistance2D {
  bool isValid = false;
  bool isOverlapped = false;
  Vector2 pointA{};
  Vector2 pointB{};
  Vector2 normal{};
  float distance = 0;
};

// Overlap queries over every collider that takes part (its object active in the hierarchy and the
// collider enabled). Results come in the order the colliders were created, oldest first; the output
// vector is cleared and refilled, so a caller that keeps one allocates nothing in steady state.
class Physics2D {
 public:
  static void OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results);
  // An unrotated box of `size` centred on `center`.
  static void OverlapBoxAll(Vector2 center, Vector2 size, std::vector<Collider2D*>& results);
  // Every other collider that overlaps `collider`.
  static void OverlapCollider(const Collider2D& collider, std::vector<Collider2D*>& results);
  static ColliderDistance2D Distance(const Collider2D& a, const Collider2D& b);
  static bool IsTouching(const Collider2D& a, const Collider2D& b);
};

}  // namespace engine
