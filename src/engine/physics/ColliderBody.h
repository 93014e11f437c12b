#pragma once

// Internal to the physics layer.

#include <array>
#include <cstddef>
#include <cstdint>

#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ShapeMath.h"

namespace engine {
class GameObject;
}

namespace engine::detail {

class PhysicsScene;

// The Box2D side of one collider: its shape in the body frame (offset and scale applied), the
// body frame's place in the world, and, while the collider takes part in queries, a proxy in the
// query list of its world's physics scene.
//
// A collider learns of changes two ways. Its object's transform, when it has no children, tells it
// (TakeChange): a move that keeps the shape inside the fat bounds of its entry in the scene only
// makes it stale, and a query that comes near brings it up to date. Anything else (a parent's move,
// a change of scale or parent, a move out of the fat bounds, a shape edit) reaches it through
// PhysicsScene::SyncAll, which asks the colliders that may have changed to Sync before a query.
// Sync is cheap when nothing changed: when no transform and no shape field anywhere changed since its
// last look it returns at once; otherwise it compares the transform's world version and, after a
// shape edit, the collider's fields with the ones the shape was built from.
class ColliderBody : public TransformFollower {
 public:
  ColliderBody(Collider2D& owner, Collider2D::Shape shape);
  ~ColliderBody();
  ColliderBody(const ColliderBody&) = delete;
  ColliderBody& operator=(const ColliderBody&) = delete;

  // Awake / OnDestroy: joins and leaves the physics scene of the object's world.
  void Attach();
  void Detach();
  // OnEnable / OnDisable: the proxy exists exactly while the collider is live with a shape.
  void Enter();
  void Leave();

  void Sync();
  // Its object's transform changed: takes the change in when the entry's fat bounds still hold the
  // shape wherever its object is now, turned or not, marking it stale.
  bool TakeChange() override;
  // Moved since the last Sync, in ways its fat bounds hold: Sync before reading its shape or bounds.
  bool IsStale() const { return stale_; }
  // The scene moved the collider's entry to `proxy`.
  void MovedProxy(int proxy) { proxy_ = proxy; }
  int Proxy() const { return proxy_; }

  Collider2D& Owner() const { return owner_; }
  bool IsLive() const { return live_; }
  // Live with a shape of some area: found by queries. Up to date after Sync.
  bool InQueries() const { return proxy_ != kNoProxy; }
  PhysicsScene* Scene() const { return scene_; }

  PlacedShape Placed() const { return {CurrentShape(), xf_}; }
  // Tight world bounds; empty at the centre when there is no shape.
  const b2AABB& WorldBounds() const { return bounds_; }

  // The scene's list of live bodies keeps each one's place for removal in constant time.
  std::size_t liveIndex = 0;

 private:
  bool ReadFields();
  bool BuildShape();
  // An empty shape's bounds are the point where its offset lies on `t`.
  void ComputeBounds(const Transform& t);
  void UpdateProxy();
  // The tight bounds with room to move, and for a collider seen turning, room to turn in place.
  b2AABB Fattened();
  void DestroyProxy();
  const b2Shape* CurrentShape() const;
  static float Reach(const b2Shape& shape);

  static constexpr int kNoProxy = -1;

  // What the shape and transform were built from, first: every query reads these for every live
  // collider, so they share a cache line with the owner.
  Collider2D& owner_;
  const Collider2D::Shape kind_;
  bool synced_ = false;
  bool live_ = false;
  bool hasShape_ = false;
  bool tooManyPoints_ = false;
  bool stale_ = false;
  bool turns_ = false;       // its world rotation changed at some Sync
  bool fatTurns_ = false;    // the entry's fat bounds were made with room to turn
  float reach_ = 0;          // the furthest any point of the shape lies from the body frame's origin
  float rotationZ_ = 0;      // the world rotation xf_ was made from
  float room_;               // how far it may move in its fat bounds; grows each time it leaves them
  std::uint64_t worldVersion_ = 0;
  std::uint64_t transformsSeen_ = 0;  // Transform::NewestVersion() at the last look
  std::uint64_t editsSeen_ = 0;       // ShapeEdits() at the last look
  const GameObject* parent_ = nullptr;
  Vector2 offset_{};
  Vector2 size_{};
  float radius_ = 0;
  Vector2 scale_{};
  std::size_t pointCount_ = 0;
  std::array<Vector2, PolygonCollider2D::kMaxPoints> points_{};

  PhysicsScene* scene_ = nullptr;
  int proxy_ = kNoProxy;
  b2Transform xf_;
  b2AABB bounds_{};
  b2PolygonShape polygon_;  // boxes and polygons
  b2CircleShape circle_;
};

}  // namespace engine::detail
