#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/shared/EnumNames.h"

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

}  // namespace game
