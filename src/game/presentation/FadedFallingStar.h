#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks the faded star layer of the backdrop; it has no behaviour of its own.
class FadedFallingStar : public engine::Component {
  UPDRAFT_COMPONENT(FadedFallingStar)
};

}  // namespace game
