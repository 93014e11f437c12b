#pragma once

#include "engine/core/Component.h"

namespace game {

// A start-up hook for a second advertising network that the game does not use; it does nothing.
class InitGoogleAds : public engine::Component {
  UPDRAFT_COMPONENT(InitGoogleAds)
};

}  // namespace game
