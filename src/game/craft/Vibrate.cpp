#include "game/craft/Vibrate.h"

#include "game/craft/GamepadRumble.h"

namespace game {
namespace {

VibrationDevice* installedDevice = nullptr;

VibrationDevice& Gamepad() {
  static GamepadRumble gamepad;
  return gamepad;
}

}  // namespace

Vibrate::Vibrate() : sysService(installedDevice ? installedDevice : &Gamepad()) {}

void Vibrate::Vibrates() { sysService->Vibrate(); }

void Vibrate::Vibrates(std::int64_t milli) { sysService->Vibrate(milli); }

void Vibrate::Vibrates(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
  sysService->Vibrate(pattern, repeat);
}

void Vibrate::Cancel() { sysService->Cancel(); }

VibrationDevice* Vibrate::UseDevice(VibrationDevice* device) {
  VibrationDevice* previous = installedDevice;
  installedDevice = device;
  return previous;
}

}  // namespace game
