#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Mono 16-bit signed samples at `sampleRate` per second.
struct PcmClip {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;

  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};

}  // namespace engine
