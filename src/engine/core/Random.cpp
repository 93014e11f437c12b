/*
 * Draws numbers from one generator shared by the whole program, so the order of calls decides each
 * result as much as the seed does.
 */
#include "engine/core/Random.h"

namespace engine {

MersenneTwister& Random::Generator() {
  // The fixed seed makes runs that never call Seed repeat too.
  static MersenneTwister generator(12345u);
  return generator;
}

void Random::Seed(std::uint32_t seed) { Generator().Seed(seed); }

std::uint32_t Random::Below(MersenneTwister& generator, std::uint32_t range) {
  std::uint64_t product = std::uint64_t{generator.Next()} * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    // This is 2^32 mod `range`: for 6 it is 4, so low halves 0 to 3 are redrawn. The division is
    // skipped whenever `low` is at least `range`.
    const std::uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = std::uint64_t{generator.Next()} * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // max - min is at most 2^32 - 1, so the count fits 32 bits unsigned.
  const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + Below(Generator(), range));
}

float Random::Value() {
  // 32 random bits mapped onto [0, 1] with both ends reachable.
  return static_cast<float>(static_cast<double>(Generator().Next()) / 4294967295.0);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
