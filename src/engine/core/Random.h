#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one random source, seedable so that headless runs repeat exactly.
class Random {
 public:
  static void Seed(std::uint32_t seed);
  // A uniform integer in [min, max); min when max <= min.
  static int Range(int min, int max);
  // A uniform float in [min, max], both ends included.
  static float Range(float min, float max);
  // A uniform float in [0, 1].
  static float Value();

 private:
  static std::mt19937& Generator();
};

}  // namespace engine
