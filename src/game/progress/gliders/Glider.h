#pragma once

#include <cstdint>
#include <string>

#include "game/progress/gliders/ShipImageConditions.h"
#include "game/save/SaveEnums.h"

namespace game {

// One glider of the catalogue. The records are shared by every screen of a launch, so a flag
// changed on the glider screen is seen on the game screen and back. In memory a glider is known by
// its place in the catalogue, in "/skinsManager.dat" by its model.
struct Glider {
  std::string gliderImg;  // the picture's sprite, shown by the new-glider notice
  ShipType shipType = ShipType::normalShip;
  ShipImageConditions shipCondition = ShipImageConditions::Levels;
  std::int32_t conditionLength = 0;
  bool isUnlocked = false;
  bool isEquipped = false;
};

// The model that is always available: unlocked whenever the catalogue's flags are set up.
inline constexpr ShipType kAlwaysUnlocked = ShipType::StarCraft_04;

}  // namespace game
