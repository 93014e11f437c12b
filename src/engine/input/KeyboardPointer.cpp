/*
 * Merges a key-driven pointer into the window's events. Step first filters the frame's events
 * while tracking whether another pointer is down, then adds at most one event of its own: a press,
 * a move or a release. A press and its first slide therefore fall in different frames.
 */
#include "engine/input/KeyboardPointer.h"

#include <algorithm>

namespace engine {

void KeyboardPointer::Step(const PointerKeys& keys, std::optional<Vector2> anchor, bool textFieldFocused,
                           float seconds, Vector2 screen, std::vector<InputEvent>& events) {
  // The mouse's and touches' own pointer, followed whether or not this one holds.
  std::vector<InputEvent> kept;
  kept.reserve(events.size());
  for (const InputEvent& e : events) {
    if (e.kind == InputEvent::Kind::PointerDown) otherHeld_ = true;
    if (e.kind == InputEvent::Kind::PointerUp) otherHeld_ = false;
    // otherHeld_ is updated before this drop, so a mouse button pressed during the hold and still
    // down blocks a new key press afterwards.
    if (holding_ && e.kind != InputEvent::Kind::Back) continue;
    kept.push_back(e);
  }
  events = std::move(kept);

  const bool wanted = keys.hold && !textFieldFocused;
  if (holding_ && !wanted) {
    holding_ = false;
    events.push_back({InputEvent::Kind::PointerUp, position_});
    return;
  }
  if (!holding_) {
    // The anchor matters only at the press; once holding, the position changes by sliding alone.
    if (!wanted || !anchor || otherHeld_) return;
    holding_ = true;
    position_ = {std::clamp(anchor->x, 0.0f, screen.x), std::clamp(anchor->y, 0.0f, screen.y)};
    events.push_back({InputEvent::Kind::PointerDown, position_});
    return;
  }
  const float slide = std::clamp(keys.slide, -1.0f, 1.0f);
  if (slide == 0 || seconds <= 0) return;
  // A full slide over 0.016 s moves 900 * 0.016 = 14.4 units; at the screen's edge x stays the
  // same and no move is sent.
  const float x = std::clamp(position_.x + slide * kSlideSpeed * seconds, 0.0f, screen.x);
  if (x == position_.x) return;
  position_.x = x;
  events.push_back({InputEvent::Kind::PointerMove, position_});
}

}  // namespace engine
