#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

// Shows the splash for `timer` seconds of scaled time, then opens the game screen (build index 1).
class SplashScreen : public engine::Component {
  UPDRAFT_COMPONENT(SplashScreen)
 public:
  float timer = 0;  // set in the screen; no code default

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Start() override;

 private:
  engine::Sequence LoadGame();
};

}  // namespace game
