/*
 * Passes each frame's events through a press state that outlives the frame, so the verdict on a
 * press also decides what happens to its later moves and release. Kept events stay in their order,
 * and Back does not touch the state.
 */
#include "engine/input/PointerInView.h"

#include <algorithm>

namespace engine {
namespace {

// The edges count as inside, matching the range Clamped gives: on a screen 720 wide, x = 720 is
// accepted and x = 721 is not.
bool Inside(Vector2 p, Vector2 screen) { return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y; }

Vector2 Clamped(Vector2 p, Vector2 screen) {
  return {std::clamp(p.x, 0.0f, screen.x), std::clamp(p.y, 0.0f, screen.y)};
}

}  // namespace

void PointerInView::Filter(std::vector<InputEvent>& events, Vector2 screen) {
  std::vector<InputEvent> kept;
  kept.reserve(events.size());
  for (InputEvent e : events) {
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        if (press_ == Press::Accepted) break;  // already down: the router ignores a second press
        press_ = Inside(e.position, screen) ? Press::Accepted : Press::Ignored;
        if (press_ == Press::Ignored) continue;
        break;
      case InputEvent::Kind::PointerMove:
        if (press_ == Press::Ignored) continue;
        e.position = Clamped(e.position, screen);
        break;
      case InputEvent::Kind::PointerUp: {
        // Read before the reset, because this release still belongs to the press that was judged
        // earlier.
        const bool ignored = press_ == Press::Ignored;
        press_ = Press::None;
        if (ignored) continue;
        e.position = Clamped(e.position, screen);
        break;
      }
      case InputEvent::Kind::Back:
        break;
    }
    kept.push_back(e);
  }
  events = std::move(kept);
}

}  // namespace engine
