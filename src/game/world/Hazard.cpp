#include "game/world/Hazard.h"

#include <array>
#include <string>

#include "engine/scene/ComponentConfig.h"

namespace game {

namespace {
constexpr std::array<const char*, 16> kNames = {
    "Gate",        "Circle",    "Square",      "Rect",         "Hex",       "Curve",
    "Block",       "Barrage",   "SquareMaze",  "SpikeMaze",    "GenericMaze", "CircleOfDoom",
    "SwingBall",   "OscillatorType", "DeathBox", "Missile"};
}  // namespace

bool Hazard::IsLongItem(HazardTypes kind) {
  switch (kind) {
    case HazardTypes::Gate:
    case HazardTypes::Curve:
    case HazardTypes::Block:
    case HazardTypes::Barrage:
    case HazardTypes::SquareMaze:
    case HazardTypes::SpikeMaze:
    case HazardTypes::GenericMaze:
    case HazardTypes::CircleOfDoom:
    case HazardTypes::SwingBall:
    case HazardTypes::OscillatorType:
      return true;
    default:
      return false;
  }
}

const char* Hazard::Name(HazardTypes kind) {
  const auto index = static_cast<std::int32_t>(kind);
  return index >= 0 && index < static_cast<std::int32_t>(kNames.size()) ? kNames[index] : "";
}

void Hazard::Configure(engine::ComponentConfig& config) {
  if (!config.Has("kind")) return;
  const nlohmann::json& value = config.At("kind");
  if (value.is_number_integer()) {
    const int number = config.WholeNumber("kind", value);
    if (number < 0 || number >= static_cast<int>(kNames.size()))
      config.Fail("kind", "no hazard kind has the number " + std::to_string(number));
    type = static_cast<HazardTypes>(number);
    return;
  }
  if (value.is_string()) {
    const std::string name = value.get<std::string>();
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      if (name == kNames[i]) {
        type = static_cast<HazardTypes>(i);
        return;
      }
    }
    config.Fail("kind", "unknown hazard kind '" + name + "'");
  }
  config.Fail("kind", "must be a hazard kind's name or number");
}

}  // namespace game
