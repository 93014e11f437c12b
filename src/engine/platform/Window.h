#pragma once

#include <filesystem>

#include "engine/storage/Result.h"

namespace engine {

class Display;
class World;

// A window the game is drawn into: its drawable area, its pixel density, and a frame of the world
// drawn and shown. The platform makes it (see WindowPlatform).
class Window {
 public:
  virtual ~Window() = default;

  // Tells the display the window's current drawable size and pixel density.
  virtual void UpdateDisplay(Display& display) = 0;
  // Changes the window's size, in window points; ignored while fullscreen.
  virtual void Resize(int width, int height) = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  // Draws the world as the display lays it out and shows it. False when the picture is the one
  // already shown and was left as it was (nothing was drawn, and presenting did not wait).
  virtual bool Present(const World& world, const Display& display) = 0;
  // The picture shown was lost (the window was exposed or resized): the next Present draws anew.
  virtual void Invalidate() {}
  // Draws the world as Present would and writes the picture as PNG to `file`, without showing it.
  virtual Result<void> Screenshot(const World&, const Display&, const std::filesystem::path&) {
    return Result<void>::Failure("this window takes no screenshots");
  }

  // Where the window is and how large, in window points, for the player settings.
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
  };
  virtual Placement CurrentPlacement() const { return {}; }
  // Whether presenting was asked to wait for the display's refresh, and that refresh in Hz (0 when
  // unknown).
  virtual bool VsyncRequested() const { return false; }
  virtual double RefreshRate() const { return 0; }
};

}  // namespace engine
