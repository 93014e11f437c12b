#pragma once

// The machine's devices beyond screen, sound and pointer: for now the vibration motor, behind an
// interface with a do-nothing device here and a gamepad rumble in platform/sdl. Depends on nothing
// else in the engine; never includes a platform or SDL.

#include <cstdint>
#include <vector>

namespace engine {

// The vibration motor: the three ways to vibrate and cancelling. Durations are milliseconds; a
// pattern alternates off and on times starting with an off time, and `repeat` is the index to
// repeat from, or -1 to play it once.
class VibrationDevice {
 public:
  virtual ~VibrationDevice() = default;
  virtual void Vibrate() = 0;
  virtual void Vibrate(std::int64_t milliseconds) = 0;
  virtual void Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) = 0;
  virtual void Cancel() = 0;
};

}  // namespace engine
