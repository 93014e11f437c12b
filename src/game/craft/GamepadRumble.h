#pragma once

#include <cstdint>
#include <vector>

#include "game/craft/VibrationDevice.h"

namespace game {

// Vibration on the desktop: the rumble of an attached gamepad. It acts only while SDL's
// game-controller subsystem is running and a controller is open, so a headless run, or a machine
// without a gamepad, feels nothing. A gamepad motor cannot pulse on its own, so a pattern plays as
// one rumble as long as its on times together, or, when it repeats, until cancelled.
class GamepadRumble : public VibrationDevice {
 public:
  // The length of a vibration that names none.
  static constexpr std::int64_t kDefaultMilliseconds = 200;

  void Vibrate() override;
  void Vibrate(std::int64_t milliseconds) override;
  void Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) override;
  void Cancel() override;

  // The rumble a pattern amounts to, in milliseconds (see above); -1 for "until cancelled".
  static std::int64_t PatternLength(const std::vector<std::int64_t>& pattern, std::int32_t repeat);

 private:
  // Full strength on both motors for `milliseconds`; 0 stops the motors.
  static void Rumble(std::int64_t milliseconds, bool untilCancelled = false);
};

}  // namespace game
