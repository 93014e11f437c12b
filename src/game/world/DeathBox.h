#pragma once

#include "engine/core/Component.h"

namespace game {

// A missile launcher that rides 4 units above the camera: it arms while a missile is free in the
// missile pool, launches it 1 unit below itself, cools down and arms again.
class DeathBox : public engine::Component {
  UPDRAFT_COMPONENT(DeathBox)
 public:
  float timer = 0;  // cool-down countdown
  bool fireMissiles = false;  // cooling down after a launch
  float timeToSpawnNextMissile = 1;
  float readyTime = 1;
  float spawnTimer = 0;  // arming countdown

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
