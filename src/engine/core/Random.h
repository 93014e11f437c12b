#pragma once

#include <cstdint>

#include "engine/core/MersenneTwister.h"

namespace engine {

// The game's one random source, seedable so that headless runs repeat exactly. Every draw is our
// own arithmetic over our own generator, so one seed gives one course on every toolchain.
class Random {
 public:
  static void Seed(std::uint32_t seed);
  // A uniform integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  // A uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // A uniform float in [0, 1].
  static float Value();

  // A uniform integer in [0, range) drawn from `generator`, for range >= 1: the product of one
  // 32-bit draw and `range`, high half kept, redrawn while the low half falls in the biased sliver
  // (the nearly divisionless method). These are the draws of GCC's standard library for a uniform
  // integer from an MT19937, which the game's kept courses were made with.
  static std::uint32_t Below(MersenneTwister& generator, std::uint32_t range);

 private:
  static MersenneTwister& Generator();
};

}  // namespace engine
