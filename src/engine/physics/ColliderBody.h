#pragma once

// Internal to the physics layer.

#include <array>
#include <cstddef>
#include <cstdint>

#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ShapeMath.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

class PhysicsScene;

// The Box2D side of one collider: its shape in the body frame (offset and scale applied), the
// body frame's place in the world, and, while the collider takes part in queries, a static body in
// the physics scene of its world.
//
// Transforms say nothing when they change, so the queries ask every live collider to Sync first.
// Sync is cheap when nothing changed: it compares the transform's world version and the collider's
// fields with the ones the shape was built from.
class ColliderBody {
 public:
  ColliderBody(Collider2D& owner, Collider2D::Shape shape);
  ~ColliderBody();
  ColliderBody(const ColliderBody&) = delete;
  ColliderBody& operator=(const ColliderBody&) = delete;

  // Awake / OnDestroy: joins and leaves the physics scene of the object's world.
  void Attach();
  void Detach();
  // OnEnable / OnDisable: the body exists exactly while the collider is live.
  void Enter();
  void Leave();

  void Sync();

  bool IsLive() const { return live_; }
  // Live with a shape of some area: found by queries. Up to date after Sync.
  bool InQueries() const { return body_ != nullptr; }
  PhysicsScene* Scene() const { return scene_; }
  Collider2D& Owner() const { return owner_; }

  PlacedShape Placed() const { return {CurrentShape(), xf_}; }
  // Tight world bounds; empty at the centre when there is no shape.
  const b2AABB& WorldBounds() const { return bounds_; }

  // The scene's list of live bodies keeps each one's place for removal in constant time.
  std::size_t liveIndex = 0;

 private:
  bool ReadFields();
  bool BuildShape();
  void ComputeBounds();
  void UpdateBody(bool shapeChanged);
  void CreateBody();
  void DestroyBody();
  const b2Shape* CurrentShape() const;

  Collider2D& owner_;
  const Collider2D::Shape kind_;
  PhysicsScene* scene_ = nullptr;
  b2Body* body_ = nullptr;
  b2Fixture* fixture_ = nullptr;
  bool live_ = false;

  b2PolygonShape polygon_;  // boxes and polygons
  b2CircleShape circle_;
  bool hasShape_ = false;
  b2Transform xf_;
  float angle_ = 0;  // radians, as the body keeps it
  b2AABB bounds_{};
  Vector2 center_{};  // where an empty shape sits

  // What the shape and transform were built from.
  bool synced_ = false;
  std::uint64_t worldVersion_ = 0;
  const GameObject* parent_ = nullptr;
  Vector2 scale_{};
  Vector2 offset_{};
  Vector2 size_{};
  float radius_ = 0;
  std::array<Vector2, PolygonCollider2D::kMaxPoints> points_{};
  std::size_t pointCount_ = 0;
  bool tooManyPoints_ = false;
};

}  // namespace engine::detail
