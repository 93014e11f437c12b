/*
 * Turns each vibration request into a list of milliseconds and hands it to the browser through
 * Send, which cancelling uses too.
 */
#include "engine/platform/web/WebVibration.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "engine/device/PulsePattern.h"

namespace engine {
namespace {

// Times in milliseconds, on first; a single 0 stops the motor.
EM_JS(void, PageVibrate, (const double* times, int count), {
  if (!navigator.vibrate) return;
  var pattern = [];
  for (var i = 0; i < count; ++i) pattern.push(HEAPF64[(times >> 3) + i]);
  try { navigator.vibrate(pattern); } catch (e) {}
});

// Doubles, because the script reads the times from HEAPF64, where an address shifted right by 3 is
// an index.
void Send(const std::vector<std::int64_t>& onFirst) {
  std::vector<double> times(onFirst.begin(), onFirst.end());
  PageVibrate(times.data(), static_cast<int>(times.size()));
}

}  // namespace

void WebVibration::Vibrate() { Vibrate(kDefaultMilliseconds); }

void WebVibration::Vibrate(std::int64_t milliseconds) {
  // Zero or less is dropped, since sending 0 would stop a running vibration; 45'000 is cut to
  // 30'000.
  if (milliseconds > 0) Send({std::min(milliseconds, kLongestPatternMilliseconds)});
}

void WebVibration::Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
  const std::vector<std::int64_t> onFirst = PulsePattern(pattern, repeat, kLongestPatternMilliseconds);
  if (!onFirst.empty()) Send(onFirst);
}

void WebVibration::Cancel() { Send({0}); }

}  // namespace engine
