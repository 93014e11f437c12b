#pragma once

#include "engine/core/Component.h"

namespace game {

// The camera's follow of the local network player. Not built yet: it does nothing.
class NetworkCameraFollow : public engine::Component {
  UPDRAFT_COMPONENT(NetworkCameraFollow)
};

}  // namespace game
