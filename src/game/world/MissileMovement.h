#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
}  // namespace engine

namespace game {

// A homing missile: each physics step it accelerates towards its target without limit and turns
// its nose (drawn along +y) towards it; each frame it pushes itself out of what it overlaps, death
// boxes aside, and explodes on a crushing wall. A pooled missile keeps its target and velocity
// from one use to the next.
class MissileMovement : public engine::Component {
  UPDRAFT_COMPONENT(MissileMovement)
 public:
  float speed = 0;  // acceleration towards the target, units per second squared
  engine::ObjectRef target;
  engine::Vector3 vel{};
  engine::ComponentRef<engine::BoxCollider2D> boxCollider;

  void CheckForCollision();

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  std::vector<engine::Collider2D*> found_;
};

}  // namespace game
