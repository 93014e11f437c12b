#pragma once

#include "engine/core/Component.h"

namespace game {

// The quit panel's confirmation: a press quits the game.
class YesToQuit : public engine::Component {
  UPDRAFT_COMPONENT(YesToQuit)
 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override;
};

}  // namespace game
