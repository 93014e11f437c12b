/*
 * Computes a sine from time, period and phase, first reducing the time to a fraction of a turn.
 */
#include "game/world/Wave.h"

#include <cmath>

namespace game {

float Wave::Sine(float t, float period, float phaseDegrees) {
  // Written as a negation so that a NaN period also gives 0.
  if (!(period > 0)) return 0;
  constexpr float kTurn = 6.28318530718f;
  const float cycles = std::fmod(t / period, 1.0f);
  return std::sin(kTurn * cycles + phaseDegrees * kTurn / 360.0f);
}

}  // namespace game
