#pragma once

#include "engine/ui/Pressable.h"

namespace game {

// The next-page button of a two-page panel: it only records whether a pointer is down on it.
class NextPanel : public engine::Pressable {
  UPDRAFT_COMPONENT(NextPanel)
};

}  // namespace game
