#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/progress/gliders/Glider.h"

namespace game {

// A glider picture on the glider screen: the condition and threshold of the glider it shows (the
// status line and the buy button read these, not the catalogue's), and whether a finger is on it.
class ShipImageSelect : public engine::Component {
  UPDRAFT_COMPONENT(ShipImageSelect)
 public:
  ShipImageConditions shipCondition = ShipImageConditions::Levels;
  std::int32_t conditionLength = 0;
  bool isPressed = false;  // from pointer down to pointer up on the picture

  ShipImageConditions ShipCondition() const { return shipCondition; }
  std::int32_t ConditionLength() const { return conditionLength; }
  bool IsPressed() const { return isPressed; }
  void SetIsPressed(bool v) { isPressed = v; }

  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { isPressed = true; }
  void OnPointerUp() override { isPressed = false; }
  void Configure(engine::ComponentConfig& config) override;
};

}  // namespace game
