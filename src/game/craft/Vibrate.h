#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class VibrationDevice;
}

namespace game {

// A short-lived handle on the machine's vibration motor: the craft makes one for each vibration
// (18 ms at a crash and when it takes a booster) and drops it afterwards. The motor is the
// platform's (a gamepad's rumble in a window, none headless); tests put a device of their own in
// its place.
class Vibrate {
 public:
  Vibrate();

  void Vibrates();
  void Vibrates(std::int64_t milli);
  void Vibrates(const std::vector<std::int64_t>& pattern, std::int32_t repeat);
  void Cancel();

  // True on every platform; nothing in the game branches on it.
  static bool IsAndroid() { return true; }

  // The device that handles made from now on reach; nullptr restores the platform's. Returns the
  // one it replaces (nullptr for the platform's).
  static engine::VibrationDevice* UseDevice(engine::VibrationDevice* device);

 private:
  engine::VibrationDevice* sysService;
};

}  // namespace game
