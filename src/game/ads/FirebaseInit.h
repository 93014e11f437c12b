#pragma once

#include "engine/core/Component.h"

namespace game {

// A start-up hook for analytics that the game does not collect; it does nothing.
class FirebaseInit : public engine::Component {
  UPDRAFT_COMPONENT(FirebaseInit)
};

}  // namespace game
