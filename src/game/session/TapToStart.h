#pragma once

#include "engine/ui/Pressable.h"

namespace game {

// The start area of the pre-start screen: a press on it starts the run.
class TapToStart : public engine::Pressable {
  UPDRAFT_COMPONENT(TapToStart)
 public:
  void OnPress() override;
};

}  // namespace game
