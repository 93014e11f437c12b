#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
}  // namespace engine

namespace game {

// On the booster: keeps it out of obstacles by pushing it out of every collider it overlaps,
// except the craft's and its own.
class PowerUpCollision : public engine::Component {
  UPDRAFT_COMPONENT(PowerUpCollision)
 public:
  engine::ComponentRef<engine::BoxCollider2D> boxCollider;  // the first box collider on the booster or its children

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Collider2D*> found_;
};

}  // namespace game
