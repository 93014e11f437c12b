#pragma once

#include "engine/core/Component.h"

namespace game {

// Drifts its object sideways at a constant speed and turns back at the edges of its lane:
// `range` units either side of its template position, in the parent's frame. It sets off
// towards `direction` (+1 right, -1 left) from the rest position at each activation.
class Drifter : public engine::Component {
  UPDRAFT_COMPONENT(Drifter)
 public:
  float speed = 1;      // units per second
  float range = 1;      // half the width of the lane; 0 or less holds still
  float direction = 1;  // the sign of the first leg

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float restX_ = 0;
  float elapsed_ = 0;
  void Pose();
};

}  // namespace game
