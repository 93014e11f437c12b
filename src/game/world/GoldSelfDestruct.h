#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
}  // namespace engine

namespace game {

// On a gold piece: a piece that finds itself inside an obstacle switches itself off, which
// returns it to the gold pool.
class GoldSelfDestruct : public engine::Component {
  UPDRAFT_COMPONENT(GoldSelfDestruct)
 public:
  engine::ComponentRef<engine::BoxCollider2D> collider2D;  // the first box collider on the piece or its children
  std::vector<engine::Collider2D*> colliders;              // scratch of the latest overlap query

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
