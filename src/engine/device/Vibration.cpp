/*
 * Keeps two non-owning device pointers and chooses between them on every Device() call, so a
 * change of either takes effect at the next call. Whoever sets a device must keep it alive until
 * it is replaced.
 */
#include "engine/device/Vibration.h"

#include "engine/device/NoVibration.h"

namespace engine {
namespace {

VibrationDevice* platformDevice = nullptr;
VibrationDevice* chosenDevice = nullptr;

}  // namespace

VibrationDevice& Vibration::Device() {
  static NoVibration none;
  if (chosenDevice) return *chosenDevice;
  return platformDevice ? *platformDevice : none;
}

void Vibration::SetPlatformDevice(VibrationDevice* device) { platformDevice = device; }

VibrationDevice* Vibration::Use(VibrationDevice* device) {
  VibrationDevice* previous = chosenDevice;
  chosenDevice = device;
  return previous;
}

}  // namespace engine
