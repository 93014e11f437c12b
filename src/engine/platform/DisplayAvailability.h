#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Whether the window build has a display to open its window on. Without one SDL does not fail: it
// falls back to an offscreen driver and the game runs windowless at full speed on every core. So
// the build checks first and stops with one line, unless the player chose a video driver on
// purpose (SDL_VIDEODRIVER=dummy or offscreen for tests, say).
class DisplayAvailability {
 public:
  struct Environment {
    std::string videoDriver;    // SDL_VIDEODRIVER, empty when unset
    std::string x11Display;     // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
  };

  static Environment FromProcess();

  // Before SDL starts: the line to print when there is plainly no display, else nothing.
  static std::optional<std::string> BeforeStart(const Environment& env);
  // After SDL's video started (`started`) with the driver SDL picked: the line to print when that
  // is not a desktop display, else nothing.
  static std::optional<std::string> AfterStart(const Environment& env, bool started, std::string_view driver,
                                               std::string_view error);

  static bool IsDesktopDriver(std::string_view driver);
  // The video drivers SDL should try when none was chosen: only desktop ones the environment
  // points at, so that SDL neither probes for a display that is not there (and complains about it
  // on stderr) nor falls back to its offscreen driver. Empty: SDL's own choice.
  static std::string DriverHint(const Environment& env);
};

}  // namespace engine
