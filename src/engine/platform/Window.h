#pragma once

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
  // Draws the world as the display lays it out and shows it.
  virtual void Present(const World& world, const Display& display) = 0;
};

}  // namespace engine
