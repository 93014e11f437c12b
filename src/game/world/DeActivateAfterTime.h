#pragma once

#include "engine/core/Component.h"

namespace game {

// Switches its object off `timer` seconds of game time after each activation: at the first frame
// at or after that moment. Switching the object off and on again starts the delay afresh.
class DeActivateAfterTime : public engine::Component {
  UPDRAFT_COMPONENT(DeActivateAfterTime)
 public:
  float timer = 1.2f;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  double activatedAt_ = 0;  // the scaled game clock at the latest activation
};

}  // namespace game
