#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace engine {

struct ColliderShape;

// A 2D shape on a scene object for the overlap queries. It follows its object's world position,
// z rotation and scale, carries the object's tag, and takes part in queries only while its object is
// active in the hierarchy and it is enabled. Colliders never move anything by themselves: every
// contact in the game is found by a query.
class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  Vector2 offset{};  // in the object's local frame

  // The world axis-aligned bounds of the shape as it stands now.
  Bounds GetBounds() const;
  // Whether the collider takes part in queries now.
  bool TakesPart() const;

  void Configure(ComponentConfig& config) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Writes the shape in the object's local frame, scaled by `scale`, into `shape`.
  virtual void BuildShape(ColliderShape& shape, Vector2 scale) const = 0;
  // A value that changes whenever the shape's own parameters (not the transform) change.
  virtual std::uint64_t ShapeKey() const = 0;

 private:
  friend class PhysicsScene;
  friend class Physics2D;
  std::unique_ptr<ColliderShape> shape_;
};

class BoxCollider2D : public Collider2D {
  UPDRAFT_COMPONENT(BoxCollider2D)
 public:
  Vector2 size{1, 1};  // local size, before the object's scale
  void Configure(ComponentConfig& config) override;

 protected:
  void BuildShape(ColliderShape& shape, Vector2 scale) const override;
  std::uint64_t ShapeKey() const override;
};

class CircleCollider2D : public Collider2D {
  UPDRAFT_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;  // scaled by the larger of the object's x and y scale
  void Configure(ComponentConfig& config) override;

 protected:
  void BuildShape(ColliderShape& shape, Vector2 scale) const override;
  std::uint64_t ShapeKey() const override;
};

// A convex polygon of 3 to 8 points in local coordinates, in either winding.
class PolygonCollider2D : public Collider2D {
  UPDRAFT_COMPONENT(PolygonCollider2D)
 public:
  std::vector<Vector2> points;
  void Configure(ComponentConfig& config) override;

 protected:
  void BuildShape(ColliderShape& shape, Vector2 scale) const override;
  std::uint64_t ShapeKey() const override;
};

// A body for the one controller driven by a velocity: each physics step it moves its object by
// velocity times the step (no forces, no contacts).
class Rigidbody2D : public Component {
  UPDRAFT_COMPONENT(Rigidbody2D)
 public:
  Vector2 velocity{};
  void Configure(ComponentConfig& config) override;

 protected:
  void FixedUpdate() override;
};

}  // namespace engine
