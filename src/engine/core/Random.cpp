/*
 * Draws come from one shared generator with a fixed starting seed, so the order of calls decides
 * each result.
 */
#include "engine/core/Random.h"

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 generator(12345u);
  return generator;
}

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  // An empty range returns before drawing, which leaves the later sequence of numbers unchanged.
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Generator());
}

float Random::Value() {
  // 32 random bits mapped onto [0, 1] with both ends reachable.
  return static_cast<float>(static_cast<double>(Generator()()) / 4294967295.0);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
