#pragma once

#include "engine/ui/Pressable.h"

namespace game {

// The confirmation panel's yes button: pressed from pointer down to pointer up, and cleared by the
// reset control once it has acted.
class Yes : public engine::Pressable {
  UPDRAFT_COMPONENT(Yes)
};

}  // namespace game
