#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "game/shared/EnumNames.h"

namespace game {

// The marker on every obstacle template's root object, and on the object that holds a missile's
// collider: it names the obstacle's kind. It has no behaviour; the spawn loop reads it to place a
// copy and the craft reads it to tell a missile from any other hazard.
class Hazard : public engine::Component {
  UPDRAFT_COMPONENT(Hazard)
 public:
  enum class HazardTypes : std::int32_t {
    Gate = 0,
    Circle = 1,
    Square = 2,
    Rect = 3,
    Hex = 4,
    Curve = 5,
    Block = 6,
    Barrage = 7,
    SquareMaze = 8,
    SpikeMaze = 9,
    GenericMaze = 10,
    CircleOfDoom = 11,
    SwingBall = 12,
    OscillatorType = 13,
    DeathBox = 14,
    Missile = 15,
  };

  HazardTypes type = HazardTypes::Gate;

  // Long items are centred on the course and leave a wider gap before the next obstacle.
  static bool IsLongItem(HazardTypes kind);
  // The kind's name as designers write it in data ("Gate", "SquareMaze", ...); "" for a value
  // outside the enumeration. The names are EnumNames<HazardTypes>.
  static const char* Name(HazardTypes kind);

  // In data the kind is the field "kind" (the key "type" names the component class), written as
  // the kind's name or its number: {"type": "Hazard", "kind": "SquareMaze"}.
  void Configure(engine::ComponentConfig& config) override;
};

template <>
struct EnumNames<Hazard::HazardTypes> {
  static constexpr std::string_view typeName = "HazardTypes";
  static constexpr std::array<std::pair<std::string_view, std::int32_t>, 16> values{{
      {"Gate", 0},       {"Circle", 1},        {"Square", 2},     {"Rect", 3},
      {"Hex", 4},        {"Curve", 5},         {"Block", 6},      {"Barrage", 7},
      {"SquareMaze", 8}, {"SpikeMaze", 9},     {"GenericMaze", 10}, {"CircleOfDoom", 11},
      {"SwingBall", 12}, {"OscillatorType", 13}, {"DeathBox", 14}, {"Missile", 15},
  }};
};

}  // namespace game
