/*
 * Opens a window, event reader and sound output that need no device, ignoring the settings and
 * recipe file and leaving the error string untouched.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/audio/SilentAudio.h"
#include "engine/platform/headless/NullWindow.h"

namespace engine {
namespace {

// Borrows the platform's queue, so the platform must outlive every reader.
class QueueReader : public EventSource {
 public:
  explicit QueueReader(QueuedEvents& queue) : queue_(queue) {}
  void Poll(const Display& display, PlatformEvents& out) override { queue_.Poll(display, out); }
  // Returns at once, whatever the time asked for.
  void Wait(int) override {}

 private:
  QueuedEvents& queue_;
};

}  // namespace

std::unique_ptr<Window> HeadlessPlatform::OpenWindow(const WindowSettings&, std::string&) {
  return std::make_unique<NullWindow>();
}

std::unique_ptr<EventSource> HeadlessPlatform::OpenEvents() { return std::make_unique<QueueReader>(queue_); }

std::unique_ptr<AudioOutput> HeadlessPlatform::OpenAudio(const std::filesystem::path&) {
  return std::make_unique<SilentAudio>();
}

}  // namespace engine
