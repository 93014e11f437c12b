#pragma once

// The headless platform: the machine a run without a display plays on, behind the same contract as
// a window's. Its window draws nothing, its events are the ones queued (QueuedEvents), its sound
// output is silent and records what played (SilentAudio), and it has no motor. Depends on the
// platform interfaces and the services below them; needs no device at all.

#include "engine/device/NoVibration.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/platform/headless/QueuedEvents.h"

namespace engine {

class HeadlessPlatform : public WindowPlatform {
 public:
  bool Start(std::string&) override { return true; }
  std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string& error) override;
  // Reads the queue below; one queue however often it is opened.
  std::unique_ptr<EventSource> OpenEvents() override;
  std::unique_ptr<AudioOutput> OpenAudio(const std::filesystem::path& recipeFile) override;
  VibrationDevice& Vibration() override { return motor_; }

  // What the next frames receive.
  QueuedEvents& Queue() { return queue_; }

 private:
  QueuedEvents queue_;
  NoVibration motor_;
};

}  // namespace engine
