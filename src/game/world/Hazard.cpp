/*
 * Reads an obstacle's kind from data and answers questions about it. Names and numbers are both
 * checked against the EnumNames table, so a kind missing there cannot be configured.
 */
#include "game/world/Hazard.h"

#include <string>

#include "engine/scene/ComponentConfig.h"

namespace game {

// A kind not listed here counts as short, including one newly added to the enumeration.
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
  const std::string_view name = EnumValueName(kind);
  // An empty view may hold a null pointer, so "" is returned in its place.
  return name.empty() ? "" : name.data();
}

void Hazard::Configure(engine::ComponentConfig& config) {
  if (!config.Has("kind")) return;
  const engine::DataNode value = config.At("kind");
  if (value.IsWhole()) {
    const int number = config.WholeNumber("kind", value);
    // The cast accepts numbers outside the enumeration; 16, for example, is caught only because
    // the table has no name for it.
    if (EnumValueName(static_cast<HazardTypes>(number)).empty())
      config.Fail("kind", "no hazard kind has the number " + std::to_string(number));
    type = static_cast<HazardTypes>(number);
    return;
  }
  if (value.IsString()) {
    const std::string name = std::string(value.String());
    if (const auto kind = EnumFromName<HazardTypes>(name)) {
      type = *kind;
      return;
    }
    config.Fail("kind", "unknown hazard kind '" + name + "'");
  }
  config.Fail("kind", "must be a hazard kind's name or number");
}

}  // namespace game
