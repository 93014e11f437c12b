#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/EventSource.h"

namespace engine {

// The headless platform's events: script commands and tests queue what a window's event queue
// would report, in screen units; each frame takes what was queued before it.
class QueuedEvents : public EventSource {
 public:
  // Delivered with the next frame.
  void Push(InputEvent event) { pending_.input.push_back(event); }
  // Text typed, delivered with the next frame.
  void PushTyping(std::string text) { pending_.typing.push_back({std::move(text), false}); }
  // A whole look of a window's queue (focus, visibility, keys, quit ...) merged into the next frame's.
  void Push(const PlatformEvents& look);
  // The window losing or regaining the focus, F11 and the mute key, with the next frame.
  void PushFocus(PlatformEvents::Focus focus) { pending_.focus = focus; }
  void PushFullscreenToggle() { pending_.toggleFullscreen = true; }
  void PushMuteKey() { pending_.toggleMute = true; }
  // A press at `at` with the next frame and its release with the frame after.
  void PushTap(Vector2 at);
  // Nothing is left to deliver.
  bool Empty() const;

  void Poll(const Display& display, PlatformEvents& out) override;
  void Wait(int) override {}

 private:
  PlatformEvents pending_;
  bool keysGiven_ = false;
  std::optional<InputEvent> owedRelease_;
};

}  // namespace engine
