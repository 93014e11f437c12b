#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
}  // namespace engine

namespace game {

// On a gold piece: a piece that finds itself inside an obstacle switches itself off, which
// returns it to the gold pool. The pieces of a world are looked at together, once a frame
// (GoldHazardPass).
class GoldSelfDestruct : public engine::Component {
  UPDRAFT_COMPONENT(GoldSelfDestruct)
 public:
  ~GoldSelfDestruct() override;

  engine::ComponentRef<engine::BoxCollider2D> collider2D;  // the first box collider on the piece or its children

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class GoldHazardPass;
  std::uint64_t lookedAt_ = ~std::uint64_t{0};  // the frame of the latest pass that looked at the piece
  bool insideHazard_ = false;                   // what that pass found
};

}  // namespace game
