#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/shared/EnumNames.h"

namespace game {

// The enumerations stored in save files. Their numbers are part of the file format.

enum class ChallengeTypes : std::int32_t {
  Coins = 0,
  Score = 1,
  Games = 2,
  TotalCoins = 3,
  TotalScores = 4,
  Boost = 5,
  TotalBoosts = 6,
  Crash = 7,
  Dodge = 8,
  CompleteLevel = 9,
};

// The glider models. There is no model 0; a default-made record holds 0 all the same, as the
// file format allows any Int32.
enum class ShipType : std::int32_t {
  normalShip = 1,
  shadedShip = 2,
  Kite = 3,
  PlaneStraightEdge = 4,
  PassengerPlane = 5,
  UFO = 6,
  TowerShip = 7,
  FighterShip = 8,
  RocketShip = 9,
  SkyDrive_00 = 10,
  SkyDrive_01 = 11,
  StarCraft_00 = 12,
  StarCraft_01 = 13,
  StarCraft_02 = 14,
  StarCraft_03 = 15,
  StarCraft_04 = 16,
  StarCraft_05 = 17,
  StarCraft_06 = 18,
};

// The enumeration's name as a save file types it, and the names of its values.
template <>
struct EnumNames<ChallengeTypes> {
  static constexpr std::string_view typeName = "ChallengeTypes";
  static constexpr std::array<std::pair<std::string_view, std::int32_t>, 10> values{{
      {"Coins", 0}, {"Score", 1}, {"Games", 2}, {"TotalCoins", 3}, {"TotalScores", 4},
      {"Boost", 5}, {"TotalBoosts", 6}, {"Crash", 7}, {"Dodge", 8}, {"CompleteLevel", 9},
  }};
};

template <>
struct EnumNames<ShipType> {
  static constexpr std::string_view typeName = "ShipType";
  static constexpr std::array<std::pair<std::string_view, std::int32_t>, 18> values{{
      {"normalShip", 1},    {"shadedShip", 2},   {"Kite", 3},          {"PlaneStraightEdge", 4},
      {"PassengerPlane", 5}, {"UFO", 6},         {"TowerShip", 7},     {"FighterShip", 8},
      {"RocketShip", 9},    {"SkyDrive_00", 10}, {"SkyDrive_01", 11},  {"StarCraft_00", 12},
      {"StarCraft_01", 13}, {"StarCraft_02", 14}, {"StarCraft_03", 15}, {"StarCraft_04", 16},
      {"StarCraft_05", 17}, {"StarCraft_06", 18},
  }};
};

}  // namespace game
