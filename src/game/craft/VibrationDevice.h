#pragma once

#include <cstdint>
#include <vector>

namespace game {

// The machine's vibration motor, as the game reaches it: the three ways to vibrate and cancelling.
// Durations are milliseconds; a pattern alternates off and on times starting with an off time, and
// `repeat` is the index to repeat from, or -1 to play it once.
class VibrationDevice {
 public:
  virtual ~VibrationDevice() = default;
  virtual void Vibrate() = 0;
  virtual void Vibrate(std::int64_t milliseconds) = 0;
  virtual void Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) = 0;
  virtual void Cancel() = 0;
};

}  // namespace game
