#pragma once

#include "engine/core/Component.h"

namespace game {

// A missile that falls straight down at a constant speed.
class MissileMove : public engine::Component {
  UPDRAFT_COMPONENT(MissileMove)
 public:
  float speed = 0;  // units per second

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
