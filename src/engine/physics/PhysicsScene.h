#pragma once

// Internal to the physics layer.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "engine/physics/ShapeMath.h"

namespace engine {
class Collider2D;
class World;
}  // namespace engine

namespace engine::detail {

class ColliderBody;

// The colliders of one engine world that queries find, each filed with its tight world bounds. It is
// made when the first collider of that world wakes and goes when the last one is destroyed, so no
// entry outlives its engine and engines made one after another never see each other's colliders.
// A query compares its bounds with every entry's and the shape tests decide.
//
// A flat list rather than a tree: a screen has a few dozen colliders in queries at a time, and a
// pass over their bounds, side by side in memory, costs less than walking a tree, while filing,
// moving and removing an entry (pooled objects are switched on and off all the time) cost nothing.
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

  int CreateProxy(const b2AABB& bounds, Collider2D& collider);
  void MoveProxy(int proxy, const b2AABB& bounds);
  void DestroyProxy(int proxy);
  // Room for the live colliders of a busy screen from the start, so that neither the live list nor
  // the query buffers grow while a run goes on (the game screen has some 40 live at a time).
  static constexpr std::size_t kLiveReserve = 128;
  // The room Overlap gives a results vector: every live collider fits, and then some.
  std::size_t ResultRoom() const { return live_.capacity(); }

  // Colliders found by queries now.
  int ProxyCount() const { return static_cast<int>(entries_.size()); }

  void AddLive(ColliderBody& body);
  void RemoveLive(ColliderBody& body);
  // Brings every live collider up to date with its object, so that a query sees moves made since
  // the last one. Looks at none when no transform and no shape field changed since the last time
  // (a collider that went live since brought itself up to date).
  void SyncAll();

  // Fills `results` with the colliders in queries whose shapes overlap `query` (whose bounds are
  // `bounds`), leaving out `exclude`, oldest first.
  void Overlap(const PlacedShape& query, const b2AABB& bounds, const Collider2D* exclude,
               std::vector<Collider2D*>& results);

 private:
  struct Entry {
    b2AABB bounds;  // tight
    Collider2D* collider;
  };

  const World* owner_;
  int colliders_ = 0;
  std::vector<Entry> entries_;  // a collider's proxy is its place here
  std::vector<ColliderBody*> live_;
  // What SyncAll last brought the colliders up to; no transform has version 0.
  std::uint64_t transformsSynced_ = 0;
  std::uint64_t editsSynced_ = 0;
};

}  // namespace engine::detail
