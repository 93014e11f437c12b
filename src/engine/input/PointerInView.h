#pragma once

#include <vector>

#include "engine/input/Input.h"

namespace engine {

// Keeps the window's pointer on the reference screen. A press on a bar (outside the screen) reaches
// nothing, and neither do the moves and the release that follow it; while an accepted press is held,
// its moves and its release are clamped to the screen's edge, so a finger dragged into a bar holds
// the glider at the playfield's edge. Moves with nothing held are clamped too.
class PointerInView {
 public:
  // Rewrites one frame's events in place; `screen` is the reference size in screen units.
  void Filter(std::vector<InputEvent>& events, Vector2 screen);

 private:
  enum class Press { None, Accepted, Ignored };
  Press press_ = Press::None;
};

}  // namespace engine
