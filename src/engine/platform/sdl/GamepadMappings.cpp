/*
 * Feeds SDL the player's mapping file, then the mappings from the environment, and sums the counts
 * SDL reports as new; a failure in one does not stop the other.
 */
#include "engine/platform/sdl/GamepadMappings.h"

#include <SDL.h>

#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::GamepadMappings {

int Add(const std::filesystem::path& file) {
  int added = 0;
  std::error_code ec;
  // The link itself is checked, not its target, so a dangling link is logged as not a regular file
  // instead of passing silently as missing.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    const int n = std::filesystem::is_regular_file(file, ec) ? SDL_GameControllerAddMappingsFromFile(file.c_str()) : -1;
    if (n < 0) {
      Log::Error("Gamepad mappings " + file.string() + ": not read (" +
                 (std::filesystem::is_regular_file(file, ec) ? std::string(SDL_GetError()) : "not a regular file") + ")");
    } else {
      Log::Info("Gamepad mappings: " + std::to_string(n) + " from " + file.string());
      added += n;
    }
  }
  // SDL read these at its start already; read again after the file, they keep the last word.
  if (const char* env = SDL_getenv("SDL_GAMECONTROLLERCONFIG"); env && *env) {
    const std::string text(env);
    // The 1 makes SDL close the stream; a failure's -1 stays out of the sum.
    if (const int n = SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1); n > 0)
      added += n;
  }
  return added;
}

}  // namespace engine::GamepadMappings
