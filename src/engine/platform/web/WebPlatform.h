#pragma once

// The browser platform: the window, drawing and sound of another platform (SDL2's Emscripten
// backend, handed in by the page's main), with what a page adds on top: the phone's back button as
// the game's back key (through a history entry), the run standing still while the page is hidden,
// and vibration through the Vibration API. The window is opened without a drawn icon (the site has
// its own). Only the browser build compiles it.

#include <memory>

#include "engine/platform/WindowPlatform.h"
#include "engine/platform/web/WebVibration.h"

namespace engine {

class WebPlatform : public WindowPlatform {
 public:
  explicit WebPlatform(WindowPlatform& inner) : inner_(inner) {}

  bool Start(std::string& error) override;
  std::unique_ptr<Window> OpenWindow(const WindowSettings& settings, std::string& error) override;
  std::unique_ptr<EventSource> OpenEvents() override;
  std::unique_ptr<AudioOutput> OpenAudio(const std::filesystem::path& recipeFile) override;
  VibrationDevice& Vibration() override { return vibration_; }

 private:
  WindowPlatform& inner_;
  WebVibration vibration_;
};

}  // namespace engine
