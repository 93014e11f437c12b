/*
 * Each handle fetches the current device once, in its constructor, and forwards its calls there.
 * It does not own the device, which must therefore outlive the handle.
 */
#include "game/craft/Vibrate.h"

#include "engine/device/Vibration.h"

namespace game {

Vibrate::Vibrate() : sysService(&engine::Vibration::Device()) {}

void Vibrate::Vibrates() { sysService->Vibrate(); }

void Vibrate::Vibrates(std::int64_t milli) { sysService->Vibrate(milli); }

void Vibrate::Vibrates(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
  sysService->Vibrate(pattern, repeat);
}

void Vibrate::Cancel() { sysService->Cancel(); }

engine::VibrationDevice* Vibrate::UseDevice(engine::VibrationDevice* device) { return engine::Vibration::Use(device); }

}  // namespace game
