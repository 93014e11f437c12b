#pragma once

// The platform floor: what a run needs from the machine, behind small interfaces (a window, its
// events, the sound output, the vibration motor), so the frame step above and the engine below
// never see the library that provides them. Depends on the services, scene and core; it needs
// nothing of the runtime below it. SDL appears only under platform/sdl; platform/headless is the
// same contract with no device at all.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/EventSource.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowSettings.h"

namespace engine {

class AudioOutput;
class VibrationDevice;

// A windowing system (or none: HeadlessPlatform). Start it once before opening anything; it shuts
// down with the object.
class WindowPlatform {
 public:
  virtual ~WindowPlatform() = default;
  // False, with `error` set, when the machine has no display to start.
  virtual bool Start(std::string& error) = 0;
  // nullptr, with `error` set, when no window can be opened.
  virtual std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string& error) = 0;
  virtual std::unique_ptr<EventSource> OpenEvents() = 0;
  // The sound device, playing the clips synthesised from the recipes of `recipeFile`
  // (audio/clips.json); a silent output when the machine has none.
  virtual std::unique_ptr<AudioOutput> OpenAudio(const std::filesystem::path& recipeFile) = 0;
  // The vibration motor, owned by the platform.
  virtual VibrationDevice& Vibration() = 0;
};

}  // namespace engine
