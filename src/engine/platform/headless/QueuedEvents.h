#pragma once

// The headless platform: input without a device. Script commands (or tests) queue pointer and key
// events in screen units; each frame takes what was queued before it. Depends on the platform
// interfaces only; sound stays the engine's silent output and vibration the empty device.

#include <optional>
#include <vector>

#include "engine/platform/EventSource.h"

namespace engine {

class QueuedEvents : public EventSource {
 public:
  // Delivered with the next frame.
  void Push(InputEvent event) { pending_.push_back(event); }
  // A press at `at` with the next frame and its release with the frame after.
  void PushTap(Vector2 at);
  // Nothing is left to deliver.
  bool Empty() const { return pending_.empty() && !owedRelease_; }

  void Poll(const Display& display, PlatformEvents& out) override;
  void Wait(int) override {}

 private:
  std::vector<InputEvent> pending_;
  std::optional<InputEvent> owedRelease_;
};

}  // namespace engine
