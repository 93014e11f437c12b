#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// A weak reference to a scene object or component: a slot of the world and the serial number the
// slot held when the reference was taken. Serial numbers are unique for the whole program run, so a
// reference to a destroyed object, or to an object of an earlier world, resolves to nothing instead
// of dangling.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint64_t serial = 0;  // 0: the null reference
  constexpr bool IsNull() const { return serial == 0; }
  constexpr bool operator==(const ObjectId&) const = default;
};

struct ComponentId {
  std::uint32_t index = 0;
  std::uint64_t serial = 0;
  constexpr bool IsNull() const { return serial == 0; }
  constexpr bool operator==(const ComponentId&) const = default;
};

}  // namespace engine
