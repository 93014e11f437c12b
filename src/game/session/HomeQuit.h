#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Before the start tap the back key asks whether to quit: it shows the quit-confirmation panel.
// A continued run is not before the start, though its start flag is clear until the glider flies.
class HomeQuit : public engine::Component {
  UPDRAFT_COMPONENT(HomeQuit)
 public:
  engine::ObjectRef quitToHome;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
