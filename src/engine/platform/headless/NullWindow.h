#pragma once

#include "engine/platform/Window.h"

namespace engine {

// The headless platform's window: it has no place and draws nothing, so the display keeps the
// reference screen it was made with and a frame's picture costs nothing.
class NullWindow : public Window {
 public:
  void UpdateDisplay(Display&) override {}
  void Resize(int, int) override {}
  void SetFullscreen(bool) override {}
  bool Present(const World&, const Display&) override { return false; }
  Result<void> Screenshot(const World&, const Display&, const std::filesystem::path&) override {
    return Result<void>::Failure("a headless run draws nothing");
  }
};

}  // namespace engine
