#pragma once

#include "engine/core/Component.h"

namespace game {

// Swings its object to and fro about its own pivot, like a ball on a chain: the local z angle is
// the template's angle plus `amplitude` × sin(360° × t / `period` + `phase`), t counted in scaled
// seconds from each activation. Put the pivot at the object's origin and the swinging parts in its
// children.
class Pendulum : public engine::Component {
  UPDRAFT_COMPONENT(Pendulum)
 public:
  float amplitude = 45;  // degrees either side of the rest angle
  float period = 2;      // seconds for a full swing there and back; 0 or less holds still
  float phase = 0;       // degrees into the swing at activation

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float restAngle_ = 0;
  float elapsed_ = 0;
  void Pose();
};

}  // namespace game
