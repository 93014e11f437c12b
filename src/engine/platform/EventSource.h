#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyboardPointer.h"

namespace engine {

class Display;

// What the platform reported since the last look: the frame's input in screen units, what was typed,
// whether the player asked to close the game, a change of focus or of visibility (minimised and
// back), whether the window needs drawing again (exposed, resized), and the desktop keys: F11
// (fullscreen), F12 (screenshot) and M (mute and unmute); and the keys of keyboard and gamepad play
// as they stand now (a state, which Clear leaves alone).
struct PlatformEvents {
  enum class Focus { Unchanged, Lost, Gained };
  enum class Visibility { Unchanged, Hidden, Shown };

  // One piece of typing for the input fields: text to append (UTF-8), or one character taken back.
  struct TextEdit {
    std::string text;
    bool erase = false;
  };

  std::vector<InputEvent> input;
  std::vector<TextEdit> typing;  // in the order typed
  bool quit = false;
  Focus focus = Focus::Unchanged;
  Visibility visibility = Visibility::Unchanged;
  bool redraw = false;
  bool toggleFullscreen = false;
  bool screenshot = false;
  bool toggleMute = false;
  PointerKeys keys;

  void Clear() {
    input.clear();
    typing.clear();
    quit = false;
    focus = Focus::Unchanged;
    visibility = Visibility::Unchanged;
    redraw = toggleFullscreen = screenshot = toggleMute = false;
  }
};

// Where a frame's events come from: a window's event queue, or a headless run's script.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // Appends what happened since the last call to `out`; positions are mapped through `display`.
  virtual void Poll(const Display& display, PlatformEvents& out) = 0;
  // Sleeps until an event comes or `milliseconds` pass.
  virtual void Wait(int milliseconds) = 0;
};

}  // namespace engine
