#pragma once

#include "engine/ui/Pressable.h"

namespace game {

// The continue offer's button: it only records whether a pointer is down on it.
class ContinueButton : public engine::Pressable {
  UPDRAFT_COMPONENT(ContinueButton)
};

}  // namespace game
