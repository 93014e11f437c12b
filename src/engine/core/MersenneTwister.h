#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

// The 32-bit Mersenne Twister (MT19937) written out, so that a seed gives the same numbers whatever
// the standard library: its 10000th number from seed 5489 is 4123659995.
class MersenneTwister {
 public:
  static constexpr std::uint32_t kDefaultSeed = 5489u;

  explicit MersenneTwister(std::uint32_t seed = kDefaultSeed) { Seed(seed); }

  void Seed(std::uint32_t seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < kSize; ++i)
      state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    next_ = kSize;
  }

  std::uint32_t Next() {
    if (next_ >= kSize) Twist();
    std::uint32_t y = state_[next_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
  }

 private:
  static constexpr std::size_t kSize = 624;
  static constexpr std::size_t kShift = 397;

  void Twist() {
    for (std::size_t i = 0; i < kSize; ++i) {
      const std::uint32_t y = (state_[i] & 0x80000000u) | (state_[(i + 1) % kSize] & 0x7fffffffu);
      state_[i] = state_[(i + kShift) % kSize] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u);
    }
    next_ = 0;
  }

  std::array<std::uint32_t, kSize> state_{};
  std::size_t next_ = kSize;
};

}  // namespace engine
