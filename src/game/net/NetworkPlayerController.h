#pragma once

#include "engine/core/Component.h"

namespace game {

// The steering of a network player. Movement traffic is not built yet, so it does nothing.
class NetworkPlayerController : public engine::Component {
  UPDRAFT_COMPONENT(NetworkPlayerController)
};

}  // namespace game
