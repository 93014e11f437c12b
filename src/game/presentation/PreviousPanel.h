#pragma once

#include "engine/core/Component.h"

namespace game {

// The previous-page button of a two-page panel: it only records whether a pointer is down on it.
class PreviousPanel : public engine::Component {
  UPDRAFT_COMPONENT(PreviousPanel)
 public:
  bool isPressed = false;

  bool IsPressed() const { return isPressed; }
  void SetIsPressed(bool v) { isPressed = v; }

  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { isPressed = true; }
  void OnPointerUp() override { isPressed = false; }
};

}  // namespace game
