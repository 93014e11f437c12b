#pragma once

namespace game {

// The shared shape of the to-and-fro motions.
struct Wave {
  // sin(360° × t / period + phase degrees); 0 for a period of 0 or less.
  static float Sine(float t, float period, float phaseDegrees);
};

}  // namespace game
