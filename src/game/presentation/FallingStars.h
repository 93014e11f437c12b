#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"

namespace game {

// Makes the star field's emitter reachable: flight control speeds the stars up while the finger is
// down. The emitter itself comes with the backdrop art; until then this keeps the one emitter
// setting the game changes, its start speed.
class FallingStars : public engine::Component {
  UPDRAFT_COMPONENT(FallingStars)
 public:
  static inline engine::InstanceRef<FallingStars> Instance;

  float startSpeed = 0;  // world units per second of newly emitted stars

  float StartSpeed() const { return startSpeed; }
  void SetStartSpeed(float value) { startSpeed = value; }

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override { engine::RegisterSingleton(Instance, *this); }
};

}  // namespace game
