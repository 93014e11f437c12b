/*
 * Turns three environment variables and the outcome of SDL's start into either nothing or one line
 * to print. The checks work on a snapshot of the environment, so they read no process state
 * themselves. A non-empty videoDriver switches off the hint, the early check and the test for a
 * desktop driver.
 */
#include "engine/platform/DisplayAvailability.h"

#include <cstdlib>

namespace engine {
namespace {

constexpr const char* kHowToPlay =
    " (over SSH or without a display: run it under xvfb-run -a, or play with --headless; "
    "SDL_VIDEODRIVER=dummy runs the window build without a screen)";

std::string Get(const char* name) {
  // getenv gives null for an unset variable, and a std::string must not be built from null. Unset
  // and set-but-empty look the same from here on.
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace

DisplayAvailability::Environment DisplayAvailability::FromProcess() {
  return {Get("SDL_VIDEODRIVER"), Get("DISPLAY"), Get("WAYLAND_DISPLAY")};
}

bool DisplayAvailability::IsDesktopDriver(std::string_view driver) {
  for (std::string_view d : {"x11", "wayland", "cocoa", "windows", "uikit", "android"})
    if (driver == d) return true;
  return false;
}

std::string DisplayAvailability::DriverHint(const Environment& env) {
  if (!env.videoDriver.empty()) return "";
#if defined(__linux__) || defined(__FreeBSD__)
  // SDL tries a comma-separated list in order: with both displays set, Wayland comes first and X11
  // is the fallback.
  if (!env.waylandDisplay.empty()) return env.x11Display.empty() ? "wayland" : "wayland,x11";
  if (!env.x11Display.empty()) return "x11";
#endif
  return "";
}

std::optional<std::string> DisplayAvailability::BeforeStart(const Environment& env) {
  if (!env.videoDriver.empty()) return std::nullopt;
#if defined(__linux__) || defined(__FreeBSD__)
  // One of the two is enough to go on: DISPLAY=:0 alone passes.
  if (env.x11Display.empty() && env.waylandDisplay.empty())
    return std::string("No display: neither DISPLAY nor WAYLAND_DISPLAY is set") + kHowToPlay;
#endif
  return std::nullopt;
}

std::optional<std::string> DisplayAvailability::AfterStart(const Environment& env, bool started,
                                                           std::string_view driver, std::string_view error) {
  if (!env.videoDriver.empty()) {
    if (started) return std::nullopt;
    return "The video driver " + env.videoDriver + " chosen by SDL_VIDEODRIVER did not start: " + std::string(error);
  }
  if (!started) return "No usable display: " + std::string(error) + kHowToPlay;
  if (!IsDesktopDriver(driver))
    return "No usable display (SDL found only its " + std::string(driver) + " driver)" + kHowToPlay;
  return std::nullopt;
}

}  // namespace engine
