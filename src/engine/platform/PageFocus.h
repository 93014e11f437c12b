#pragma once

#include "engine/platform/EventSource.h"

namespace engine {

// A window inside a page (the browser build): the game counts as focused only while the window has
// the focus and the page is shown, so that a hidden page stands the run still as a lost focus does,
// and the back button's presses come as the game's back key. Takes each frame's events with what
// the page reported since the last look, and rewrites their focus and visibility accordingly.
class PageFocus {
 public:
  void Merge(int backPresses, bool pageShown, PlatformEvents& out);

 private:
  bool windowFocused_ = true;
  bool pageShown_ = true;
  bool told_ = true;  // the focus the game was last told
};

}  // namespace engine
