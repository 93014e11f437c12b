#include "game/world/PowerUps.h"

#include "engine/scene/ComponentConfig.h"

namespace game {

void PowerUps::Configure(engine::ComponentConfig& config) {
  if (!config.Has("typeOfPowerUp")) return;
  const engine::DataNode value = config.At("typeOfPowerUp");
  // Both spellings lead to the same value, and a missing key keeps the default. The whole-number
  // test comes first so that WholeNumber is not asked to convert other kinds of value.
  if ((value.IsString() && std::string(value.String()) == "Glider") || (value.IsWhole() && config.WholeNumber("typeOfPowerUp", value) == 0)) {
    typeOfPowerUp = PowerUpTypes::Glider;
    return;
  }
  config.Fail("typeOfPowerUp", "the only power-up is \"Glider\" (0)");
}

}  // namespace game
