/*
 * Keeps input in a queue that each Poll empties.
 */
#include "engine/platform/headless/QueuedEvents.h"

namespace engine {

void QueuedEvents::PushTap(Vector2 at) {
  pending_.push_back({InputEvent::Kind::PointerDown, at});
  owedRelease_ = InputEvent{InputEvent::Kind::PointerUp, at};
}

void QueuedEvents::Poll(const Display&, PlatformEvents& out) {
  out.input.insert(out.input.end(), pending_.begin(), pending_.end());
  pending_.clear();
  // Queued only after the hand-over, so the release waits for the following Poll.
  if (owedRelease_) {
    pending_.push_back(*owedRelease_);
    owedRelease_.reset();
  }
}

}  // namespace engine
