#pragma once

#include "engine/ui/Pressable.h"

namespace game {

// The previous-page button of a two-page panel: it only records whether a pointer is down on it.
class PreviousPanel : public engine::Pressable {
  UPDRAFT_COMPONENT(PreviousPanel)
};

}  // namespace game
