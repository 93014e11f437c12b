#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "game/progress/save/SaveEnums.h"

namespace game {

// How a glider is unlocked; N is the condition's threshold.
enum class ShipImageConditions : std::int32_t {
  Levels = 0,      // the level to be played next is above N
  Distance = 1,    // the best distance is above N
  Skins = 2,       // level above 50 and best distance above 600; N is not used
  GoldAmount = 3,  // bought for N gold
};

template <>
struct EnumNames<ShipImageConditions> {
  static constexpr std::string_view typeName = "ShipImageConditions";
  static constexpr std::array<std::pair<std::string_view, std::int32_t>, 4> values{{
      {"Levels", 0},
      {"Distance", 1},
      {"Skins", 2},
      {"GoldAmount", 3},
  }};
};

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

// A holder of one glider reference. Nothing uses it.
struct GliderWrapper {
  const Glider* wrappedItem = nullptr;
  GliderWrapper() = default;
  explicit GliderWrapper(const Glider& item) : wrappedItem(&item) {}
};

// The model that is always available: unlocked whenever the catalogue's flags are set up.
inline constexpr ShipType kAlwaysUnlocked = ShipType::StarCraft_04;

}  // namespace game
