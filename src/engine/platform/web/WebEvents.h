#pragma once

#include <memory>

#include "engine/platform/EventSource.h"
#include "engine/platform/PageFocus.h"

namespace engine {

// The page's events over those of the window inside it (see PageFocus).
class WebEvents : public EventSource {
 public:
  explicit WebEvents(std::unique_ptr<EventSource> inner) : inner_(std::move(inner)) {}

  void Poll(const Display& display, PlatformEvents& out) override;
  void Wait(int milliseconds) override { inner_->Wait(milliseconds); }

 private:
  std::unique_ptr<EventSource> inner_;
  PageFocus page_;
};

}  // namespace engine
