#pragma once

#include "engine/core/Component.h"

namespace game {

// The confirmation panel's yes button: pressed from pointer down to pointer up, and cleared by the
// reset control once it has acted.
class Yes : public engine::Component {
  UPDRAFT_COMPONENT(Yes)
 public:
  bool isPressed = false;

  bool IsPressed() const { return isPressed; }
  void SetIsPressed(bool v) { isPressed = v; }

  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { isPressed = true; }
  void OnPointerUp() override { isPressed = false; }
};

}  // namespace game
