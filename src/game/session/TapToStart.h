#pragma once

#include "engine/core/Component.h"

namespace game {

// The start area of the pre-start screen: a press on it starts the run.
class TapToStart : public engine::Component {
  UPDRAFT_COMPONENT(TapToStart)
 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override;
};

}  // namespace game
