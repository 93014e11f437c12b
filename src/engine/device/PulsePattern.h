#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A pattern for a motor that pulses but cannot repeat (a browser's Vibration API): on and off times
// alternating from an on time, as the page's navigator.vibrate takes them. `pattern` is the engine's
// (off first, `repeat` the index to repeat from or -1); a repeating pattern is spelled out until it
// has lasted `maxMilliseconds` or more. Negative times count as 0; a pattern out of range of its
// repeat index plays once. Empty when nothing would be felt.
std::vector<std::int64_t> PulsePattern(const std::vector<std::int64_t>& pattern, std::int32_t repeat,
                                       std::int64_t maxMilliseconds);

}  // namespace engine
