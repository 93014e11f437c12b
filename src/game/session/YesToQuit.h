#pragma once

#include "engine/ui/Pressable.h"

namespace game {

// The quit panel's confirmation: a press quits the game.
class YesToQuit : public engine::Pressable {
  UPDRAFT_COMPONENT(YesToQuit)
 public:
  void OnPress() override;
};

}  // namespace game
