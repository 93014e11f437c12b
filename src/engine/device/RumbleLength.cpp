/*
 * Sums the odd-indexed entries, so {100, 200, 50, 300} gives 500; a repeat index inside the
 * pattern gives -1 instead, unless that sum is 0.
 */
#include "engine/device/RumbleLength.h"

#include <algorithm>

namespace engine {

std::int64_t RumbleLength(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
  std::int64_t on = 0;
  for (std::size_t i = 1; i < pattern.size(); i += 2) on += std::max<std::int64_t>(pattern[i], 0);
  if (repeat >= 0 && static_cast<std::size_t>(repeat) < pattern.size() && on > 0) return -1;
  return on;
}

}  // namespace engine
