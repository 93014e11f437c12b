#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// The marker on the booster template naming its kind of power-up. Nothing reads it during play.
class PowerUps : public engine::Component {
  UPDRAFT_COMPONENT(PowerUps)
 public:
  enum class PowerUpTypes : std::int32_t { Glider = 0 };

  PowerUpTypes typeOfPowerUp = PowerUpTypes::Glider;

  // `typeOfPowerUp` is written in data as "Glider" or 0.
  void Configure(engine::ComponentConfig& config) override;
};

}  // namespace game
