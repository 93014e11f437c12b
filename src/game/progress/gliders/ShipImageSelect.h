#pragma once

#include <cstdint>

#include "engine/ui/Pressable.h"
#include "game/progress/gliders/Glider.h"

namespace game {

// A glider picture on the glider screen: the condition and threshold of the glider it shows (the
// status line and the buy button read these, not the catalogue's), and whether a finger is on it.
class ShipImageSelect : public engine::Pressable {
  UPDRAFT_COMPONENT(ShipImageSelect)
 public:
  ShipImageConditions shipCondition = ShipImageConditions::Levels;
  std::int32_t conditionLength = 0;

  void Configure(engine::ComponentConfig& config) override;
};

}  // namespace game
