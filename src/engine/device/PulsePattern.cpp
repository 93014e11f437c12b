#include "engine/device/PulsePattern.h"

#include <algorithm>

namespace engine {

std::vector<std::int64_t> PulsePattern(const std::vector<std::int64_t>& pattern, std::int32_t repeat,
                                       std::int64_t maxMilliseconds) {
  std::vector<std::int64_t> out{0};  // the engine's first time is an off time: nothing on before it
  std::int64_t total = 0, onTotal = 0;
  auto add = [&](std::size_t i) {
    const std::int64_t t = std::max<std::int64_t>(0, pattern[i]);
    const bool on = i % 2 == 1;
    total += t;
    if (on) onTotal += t;
    // out alternates from an on time at index 0; a round that starts on the kind of time the last
    // one ended with (an odd-length repeated part) joins its first time to that last one.
    const bool slotOn = out.size() % 2 == 0;
    if (on == slotOn) out.push_back(t);
    else out.back() += t;
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) add(i);
  const bool repeats = repeat >= 0 && static_cast<std::size_t>(repeat) < pattern.size();
  if (repeats) {
    std::int64_t cycle = 0;
    for (std::size_t i = repeat; i < pattern.size(); ++i) cycle += std::max<std::int64_t>(0, pattern[i]);
    while (cycle > 0 && total < maxMilliseconds)
      for (std::size_t i = repeat; i < pattern.size(); ++i) add(i);
  }
  if (onTotal == 0) return {};
  return out;
}

}  // namespace engine
