#pragma once

#include <cstdint>

#include "engine/platform/EventSource.h"

namespace engine {

// SDL's event queue as the frame's input: the left mouse button or the first touch is the pointer,
// Escape (or the back key) is the back key; text input and Backspace are typing; closing the window
// asks to quit; focus changes are reported; a game controller plugged in is opened so that vibration
// can reach it.
class SdlEvents : public EventSource {
 public:
  void Poll(const Display& display, PlatformEvents& out) override;
  void Wait(int milliseconds) override;

 private:
  std::int64_t finger_ = 0;
  bool fingerDown_ = false;
  bool focused_ = true;
};

}  // namespace engine
