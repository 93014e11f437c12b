#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Shows the rate button, once on its first frame, when the number of game overs so far is odd and
// the player has not rated yet. Otherwise the button stays as the screen has it (hidden).
class RateMeManager : public engine::Component {
  UPDRAFT_COMPONENT(RateMeManager)
 public:
  engine::ObjectRef rateMeButton;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Start() override;
};

}  // namespace game
