/*
 * Plays each vibration request as one rumble, with both motors at full strength, on the first
 * controller SDL already has open, and cancels by asking for a rumble of length 0.
 */
#include "engine/platform/sdl/GamepadRumble.h"

#include <SDL.h>

#include <algorithm>
#include <limits>

#include "engine/device/RumbleLength.h"

namespace engine {
namespace {

// Finds a controller but does not open one: SDL_GameControllerFromInstanceID gives null for a pad
// that is not open, and the scan goes on to the next.
SDL_GameController* OpenController() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) return c;
  }
  return nullptr;
}

}  // namespace

void GamepadRumble::Vibrate() { Rumble(kDefaultMilliseconds); }

void GamepadRumble::Vibrate(std::int64_t milliseconds) { Rumble(milliseconds); }

void GamepadRumble::Vibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
  const std::int64_t length = RumbleLength(pattern, repeat);
  // A negative length means the pattern runs until cancelled.
  if (length < 0) {
    Rumble(0, true);
  } else {
    Rumble(length);
  }
}

void GamepadRumble::Cancel() { Rumble(0); }

void GamepadRumble::Rumble(std::int64_t milliseconds, bool untilCancelled) {
  SDL_GameController* controller = OpenController();
  if (!controller) return;
  // SDL caps a rumble's length itself; the longest it takes stands for "until cancelled".
  const std::uint32_t length =
      untilCancelled ? std::numeric_limits<std::uint32_t>::max()
                     : static_cast<std::uint32_t>(std::clamp<std::int64_t>(milliseconds, 0, std::numeric_limits<std::uint32_t>::max()));
  // A negative request was clamped to 0 above, so it stops the motors just as Cancel does.
  const std::uint16_t strength = length > 0 ? 0xFFFF : 0;
  SDL_GameControllerRumble(controller, strength, strength, length);
}

}  // namespace engine
