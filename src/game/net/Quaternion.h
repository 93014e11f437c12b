#pragma once

#include "engine/core/Math.h"

namespace game {

// An orientation as the server sends it: x, y, z, w.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  bool operator==(const Quaternion&) const = default;
  // Every component finite and the length not zero: a rotation that can be turned into angles.
  bool IsUsable() const;
  // Euler angles in degrees, applied z, then x, then y; the quaternion need not be normalised.
  engine::Vector3 ToEulerAngles() const;
};

}  // namespace game
