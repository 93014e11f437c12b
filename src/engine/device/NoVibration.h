#pragma once

#include "engine/device/VibrationDevice.h"

namespace engine {

// A machine without a motor (a headless run, a desktop without a gamepad): nothing happens.
class NoVibration : public VibrationDevice {
 public:
  void Vibrate() override {}
  void Vibrate(std::int64_t) override {}
  void Vibrate(const std::vector<std::int64_t>&, std::int32_t) override {}
  void Cancel() override {}
};

}  // namespace engine
