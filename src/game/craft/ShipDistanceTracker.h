#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// On the craft: reports its height, truncated towards zero, to the level progression each physics
// step of the flight. It stops reporting from the step of a crash until a continue.
class ShipDistanceTracker : public engine::Component {
  UPDRAFT_COMPONENT(ShipDistanceTracker)
 public:
  std::int32_t currentYPos = 0;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  std::int32_t Height() const;
};

}  // namespace game
