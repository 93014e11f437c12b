#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/VibrationDevice.h"

namespace engine {

// Vibration on the desktop: the rumble of an attached gamepad. It acts only while SDL's
// game-controller subsystem is running and a controller is open, so a machine without a gamepad
// feels nothing. A gamepad motor cannot pulse on its own, so a pattern plays as one rumble (see
// RumbleLength).
class GamepadRumble : public VibrationDevice {
 public:
  // The length of a vibration that names none.
  static constexpr std::int64_t kDefaultMilliseconds = 200;

  void Vibrate() override;
  void Vibrate(std::int64_t milliseconds) override;
  void Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) override;
  void Cancel() override;

 private:
  // Full strength on both motors for `milliseconds`; 0 stops the motors.
  static void Rumble(std::int64_t milliseconds, bool untilCancelled = false);
};

}  // namespace engine
