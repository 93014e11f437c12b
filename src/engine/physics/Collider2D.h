#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {

// A 2D shape on a scene object for the overlap queries. It follows its object's world position,
// z rotation and scale, carries the object's tag, and takes part in queries only while its object is
// active in the hierarchy and it is enabled.
class Collider2D : public Component {
 public:
  Vector2 offset{};  // in the object's local frame

  Bounds GetBounds() const;  // world axis-aligned bounds of the shape

 protected:
  // (implementation detail of the physics layer)
};

class BoxCollider2D : public Collider2D {
  UPDRAFT_COMPONENT(BoxCollider2D)
 public:
  Vector2 size{1, 1};  // local size, before the object's scale
};

class CircleCollider2D : public Collider2D {
  UPDRAFT_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;  // scaled by the larger of the object's x and y scale
};

// A convex polygon of at most 8 points in local coordinates, counter-clockwise or clockwise.
class PolygonCollider2D : public Collider2D {
  UPDRAFT_COMPONENT(PolygonCollider2D)
 public:
  std::vector<Vector2> points;
};

// A body for the one controller driven by a velocity: each physics step it moves its object by
// velocity * step (no forces, no contacts).
class Rigidbody2D : public Component {
  UPDRAFT_COMPONENT(Rigidbody2D)
 public:
  Vector2 velocity{};
};

}  // namespace engine
