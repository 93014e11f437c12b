#pragma once

#include "engine/ui/Pressable.h"

namespace game {

// The press state of a button that its owner polls each frame and clears once it has acted: the
// glider screen's buy button and the new-glider notice's equip button.
class BuyBtn : public engine::Pressable {
  UPDRAFT_COMPONENT(BuyBtn)
 public:
  void Configure(engine::ComponentConfig& config) override;
};

}  // namespace game
