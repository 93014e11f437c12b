#pragma once

#include "engine/core/Component.h"

namespace game {

// The press state of a button that its owner polls each frame and clears once it has acted: the
// glider screen's buy button and the new-glider notice's equip button.
class BuyBtn : public engine::Component {
  UPDRAFT_COMPONENT(BuyBtn)
 public:
  bool isPressed = false;

  bool IsPressed() const { return isPressed; }
  void SetIsPressed(bool v) { isPressed = v; }

  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { isPressed = true; }
  void OnPointerUp() override { isPressed = false; }
  void Configure(engine::ComponentConfig& config) override;
};

}  // namespace game
