#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The one table of an enumeration's names, specialised beside the enumeration:
//
//   template <>
//   struct EnumNames<ShipType> {
//     static constexpr std::string_view typeName = "ShipType";
//     static constexpr std::array<std::pair<std::string_view, std::int32_t>, 18> values{{{"normalShip", 1}, ...}};
//   };
//
// The names are string literals, so each one is also a terminated C string.
template <class E>
struct EnumNames;

// The name of a value; empty for a number the enumeration does not name.
template <class E>
constexpr std::string_view EnumValueName(E value) {
  for (const auto& [name, number] : EnumNames<E>::values) {
    if (number == static_cast<std::int32_t>(value)) return name;
  }
  return {};
}

template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  for (const auto& [candidate, number] : EnumNames<E>::values) {
    if (candidate == name) return static_cast<E>(number);
  }
  return std::nullopt;
}

}  // namespace game
