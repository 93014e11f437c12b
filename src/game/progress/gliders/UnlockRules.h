#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/progress/gliders/Glider.h"

namespace game {

// The level and distance conditions, shared by the glider screen and the new-glider notice.
// `GoldAmount` is never met here: gold gliders are bought, not earned.
inline bool ConditionMet(ShipImageConditions condition, std::int32_t n, std::int32_t currentLevel,
                         std::int32_t highestDistance) {
  switch (condition) {
    case ShipImageConditions::Levels:
      return currentLevel > n;
    case ShipImageConditions::Distance:
      return highestDistance > n;
    case ShipImageConditions::Skins:
      return currentLevel > 50 && highestDistance > 600;
    default:
      return false;
  }
}

// The line shown for a locked glider; none for a value outside the four conditions.
inline std::optional<std::string> LockedText(ShipImageConditions condition, std::int32_t n) {
  switch (condition) {
    case ShipImageConditions::Levels:
      return "Pass " + std::to_string(n) + " Levels";
    case ShipImageConditions::Distance:
      return "Cover a distance of more " + std::to_string(n) + " M";
    case ShipImageConditions::Skins:
      return std::string("Unlock all 8 free skins");
    case ShipImageConditions::GoldAmount:
      return "Purchase this skin for " + std::to_string(n) + " Gold";
  }
  return std::nullopt;
}

}  // namespace game
