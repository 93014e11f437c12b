#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Collider2D;
}  // namespace engine

namespace game {

// Places the run's one glider booster: from level 5 on, once the run's distance reaches a
// threshold drawn on the first frame, at the first physics step whose randomly drawn test spot is
// free.
class PowerUpCreator : public engine::Component {
  UPDRAFT_COMPONENT(PowerUpCreator)
 public:
  std::vector<engine::Collider2D*> colliders;  // scratch of the latest free-place query
  float radius = 0;
  float offsetValue = 0;
  bool canSpawnHere = false;
  bool hasSpawned = false;
  float xSpawnPos = 0;
  std::int32_t randomDistanceToSpawn = 0;

  // True when no collider found within `radius` of `point` has bounds containing it.
  bool PreventSpawnInWrongArea(engine::Vector3 point);

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game
