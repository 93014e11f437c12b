#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
}  // namespace engine

namespace game {

// A wall that pushes itself out of every collider it overlaps, whatever its tag, and logs when it
// is pushed downwards (pressed from above).
class CrushingWallScript : public engine::Component {
  UPDRAFT_COMPONENT(CrushingWallScript)
 public:
  engine::ComponentRef<engine::BoxCollider2D> boxCollider;  // the box collider of its own object

  void CheckForCollision();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  std::vector<engine::Collider2D*> found_;
};

}  // namespace game
