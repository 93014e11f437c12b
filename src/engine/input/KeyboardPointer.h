#pragma once

#include <optional>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// The keys (or a gamepad's button and stick) that play the game without a mouse or touch: `hold`
// keeps the primary pointer down, `slide` moves it sideways, -1 (full left) to 1 (full right).
struct PointerKeys {
  bool hold = false;
  float slide = 0;
  bool operator==(const PointerKeys&) const = default;
};

// Keyboard play as a real touch: while the hold key is down the primary pointer is pressed at the
// anchor (the craft's place on the screen) and slid sideways by the slide keys, so widgets and the
// craft see it exactly as a finger. It stays off while a text field has the focus (letting go if it
// held the pointer), while there is no anchor, and while the mouse or a touch holds the pointer;
// while it holds the pointer, the mouse's own pointer events are left out.
class KeyboardPointer {
 public:
  // Screen units per second that a full slide moves the pointer.
  static constexpr float kSlideSpeed = 900;

  // Adds this frame's keyboard pointer events to `events` (the window's own, in screen units), for a
  // frame `seconds` long on a reference screen of size `screen`.
  void Step(const PointerKeys& keys, std::optional<Vector2> anchor, bool textFieldFocused, float seconds,
            Vector2 screen, std::vector<InputEvent>& events);
  bool Holding() const { return holding_; }

 private:
  bool holding_ = false;
  bool otherHeld_ = false;
  Vector2 position_{};
};

}  // namespace engine
