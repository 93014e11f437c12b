#pragma once

#include <cstdint>
#include <vector>

namespace game {

class VibrationDevice;

// A short-lived handle on the machine's vibration motor: the craft makes one for each vibration
// (18 ms at a crash and when it takes a booster) and drops it afterwards. On the desktop the motor
// is a gamepad's rumble; tests put a device of their own in its place.
class Vibrate {
 public:
  Vibrate();

  void Vibrates();
  void Vibrates(std::int64_t milli);
  void Vibrates(const std::vector<std::int64_t>& pattern, std::int32_t repeat);
  void Cancel();

  // True on every platform; nothing in the game branches on it.
  static bool IsAndroid() { return true; }

  // The device that handles made from now on reach; nullptr restores the gamepad. Returns the one
  // it replaces (nullptr for the gamepad).
  static VibrationDevice* UseDevice(VibrationDevice* device);

 private:
  VibrationDevice* sysService;
};

}  // namespace game
