#pragma once

#include "engine/ui/Pressable.h"

namespace game {

// The continue offer's decline button: it only records whether a pointer is down on it.
class NotNow : public engine::Pressable {
  UPDRAFT_COMPONENT(NotNow)
};

}  // namespace game
