#pragma once

// The SDL platform: window, events, drawing (SDL2 and SDL2_ttf), sound (SDL2_mixer) and gamepad
// rumble. The only place in the program that includes SDL. Depends on the platform interfaces and
// the floors below them; only the executable and the window tests link it.

#include "engine/platform/WindowPlatform.h"
#include "engine/platform/sdl/GamepadRumble.h"

namespace engine {

class SdlPlatform : public WindowPlatform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  bool Start(std::string& error) override;
  std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string& error) override;
  std::unique_ptr<EventSource> OpenEvents() override;
  std::unique_ptr<AudioOutput> OpenAudio(const std::filesystem::path& recipeFile) override;
  VibrationDevice& Vibration() override { return rumble_; }

  // For the program's own platform, which lives until the process ends: the sound device is left
  // open, silent, when the run's sound ends, and the process's end closes it. Closing it makes SDL
  // wait for it to play out two more buffers, some 50 ms of every exit after the saves are written.
  void LeaveSoundToProcessEnd() { leaveSound_ = true; }

 private:
  bool started_ = false;
  bool leaveSound_ = false;
  bool soundLeftOpen_ = false;
  GamepadRumble rumble_;
};

}  // namespace engine
