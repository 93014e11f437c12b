#pragma once

#include <cstdint>

#include "engine/platform/EventSource.h"

namespace engine {

// SDL's event queue as the frame's input: the left mouse button or the first touch is the pointer,
// Escape (or the back key) is the back key; text input and Backspace are typing; closing the window
// asks to quit; focus changes are reported. Keyboard play: Space or Up holds the pointer, Left and
// Right slide it. A game controller is opened when it is plugged in (also one there at start, which
// SDL reports the same way), for its rumble and for play: A holds, the left stick or the pad's left
// and right slide. Losing the focus lets go of every key, as their releases go to another window.
class SdlEvents : public EventSource {
 public:
  void Poll(const Display& display, PlatformEvents& out) override;
  void Wait(int milliseconds) override;

  // A stick's tilt below this fraction of full does not slide: sticks rarely rest at exactly 0.
  static constexpr float kStickDeadZone = 0.25f;

 private:
  PointerKeys Keys() const;
  void LetGo();

  std::int64_t finger_ = 0;
  bool fingerDown_ = false;
  bool focused_ = true;
  bool space_ = false, up_ = false, left_ = false, right_ = false;
  bool buttonA_ = false, padLeft_ = false, padRight_ = false;
  float stickX_ = 0;
};

}  // namespace engine
