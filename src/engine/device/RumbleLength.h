#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A motor that cannot pulse (a gamepad's) plays a pattern as one rumble as long as its on times
// together, or, when the pattern repeats, until cancelled. Returns that length in milliseconds, or
// -1 for "until cancelled". Negative on times add nothing.
std::int64_t RumbleLength(const std::vector<std::int64_t>& pattern, std::int32_t repeat);

}  // namespace engine
