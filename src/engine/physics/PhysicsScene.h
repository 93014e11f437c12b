#pragma once

// Internal to the physics layer.

#include <cstddef>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/ShapeMath.h"

namespace engine {
class Collider2D;
class World;
}  // namespace engine

namespace engine::detail {

class ColliderBody;

// The Box2D world behind the colliders of one engine world. It is made when the first collider of
// that world wakes and goes when the last one is destroyed, so no body outlives its engine and
// engines made one after another never see each other's colliders. It is never stepped: Box2D's
// broad phase finds candidates by their bounds and the shape tests decide.
class PhysicsScene {
 public:
  // Holds the scene of `world` for one collider, making it if needed; Release lets it go and removes
  // the scene with its last collider.
  static PhysicsScene& Acquire(const World& world);
  static void Release(PhysicsScene& scene);
  static PhysicsScene* Find(const World* world);
  static std::size_t SceneCount();

  explicit PhysicsScene(const World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  b2World& Box2D() { return *world_; }
  int BodyCount() const { return world_->GetBodyCount(); }

  void AddLive(ColliderBody& body);
  void RemoveLive(ColliderBody& body);
  // Brings every live collider up to date with its object, so that a query sees moves made since
  // the last one.
  void SyncAll();

  // Fills `results` with the colliders in queries whose shapes overlap `query` (whose bounds are
  // `bounds`), leaving out `exclude`, oldest first.
  void Overlap(const PlacedShape& query, const b2AABB& bounds, const Collider2D* exclude,
               std::vector<Collider2D*>& results);

 private:
  class Candidates;

  const World* owner_;
  int colliders_ = 0;
  std::unique_ptr<b2World> world_;
  std::vector<ColliderBody*> live_;
  std::unique_ptr<Candidates> candidates_;
};

}  // namespace engine::detail
