#pragma once

#include "engine/core/Component.h"

namespace game {

// Keeps its object to the pre-start layout: from the first frame on which the run has started it
// hides the object, which then stays hidden for the rest of the screen load (the pre-start layout
// comes back only with a fresh load). For what the start screen shows and flight must not repeat
// or cover: the challenge panel (flight has its banner), the new-glider notice, the rate button
// (which would sit under the steering finger).
class PreStartOnly : public engine::Component {
  UPDRAFT_COMPONENT(PreStartOnly)

 protected:
  void Update() override;
};

}  // namespace game
