#pragma once

#include <optional>
#include <string>

#include "engine/render/RgbaImage.h"

namespace engine {

// How the game's window opens and paces itself. Start from DefaultWindowSettings() and change the
// fields you need; every field has a working default.
struct WindowSettings {
  // The title bar's text.
  std::string title;
  // The picture the desktop shows for the window (title bar, task switcher); none: the system's.
  static constexpr int IconSide = 64;
  RgbaImage icon;
  // Without an icon: the program's own (AppIcon), drawn by the window as it opens, so that a run
  // without a window never draws it (nor links the drawing library).
  bool programIcon = false;
  // The window's first size, in window points (not pixels: a high-density panel has more). The
  // reference screen is fitted into whatever size the window has, with bars where the aspect
  // differs, so any size works.
  int width = 0;
  int height = 0;
  // Where the window's top left corner opens, in desktop points; none: centred. A place off every
  // display is not used.
  std::optional<int> x, y;
  // Whether the player may resize the window by dragging its edge.
  bool resizable = true;
  // Opens covering the whole screen (the desktop's own resolution) instead of as a window.
  bool fullscreen = false;
  // Draws at the panel's full pixel density where the desktop offers it, instead of scaled up.
  bool highDensity = true;
  // Waits for the display's refresh before showing a frame: frames follow the display (60 per
  // second on most) instead of running as fast as they can.
  bool vsync = true;
  // Which of SDL's renderers draws: Automatic takes the GPU's, except where the only GL is a
  // software one (Mesa's llvmpipe or softpipe), where SDL's own software renderer costs far less
  // memory, threads and CPU for a picture of a few hundred sprites.
  enum class Renderer { Automatic, Software, Accelerated };
  Renderer renderer = Renderer::Automatic;
  // Seconds: a frame longer than this (a stall, a dragged window) counts as this long, so the game
  // does not jump ahead after one.
  float maxFrameSeconds = 0.1f;
  // Milliseconds the loop sleeps between looks at the events while the window has lost the focus
  // and the game stands still.
  int unfocusedWaitMilliseconds = 100;
};

// The game's usual window: "Updraft", 540 x 960 points (three quarters of the 720 x 1280 reference
// screen; smaller, same shape, where the display is smaller), resizable, high density, following
// the display's refresh, with the program's icon (AppIcon) where the data has one.
WindowSettings DefaultWindowSettings();

}  // namespace engine
