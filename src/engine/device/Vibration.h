#pragma once

#include "engine/device/VibrationDevice.h"

namespace engine {

// Which vibration device the game reaches: one put in by hand (tests), else the platform's, else
// none.
class Vibration {
 public:
  static VibrationDevice& Device();
  // The platform's motor (nullptr: none); set by the window platform while it runs.
  static void SetPlatformDevice(VibrationDevice* device);
  // Puts `device` before the platform's (nullptr takes it away) and returns the one it replaces.
  static VibrationDevice* Use(VibrationDevice* device);
};

}  // namespace engine
