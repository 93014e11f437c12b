#include "engine/app/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/device/Vibration.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

void NotifyFocus(Engine& engine, bool focused) {
  // Collected first: a handler may switch objects on or off.
  std::vector<Component*> live;
  engine.GetWorld().ForEach<Component>([&](Component& c) { live.push_back(&c); });
  for (Component* c : live) c->OnApplicationFocus(focused);
}

}  // namespace

int RunWindow(Engine& engine, WindowPlatform& platform, const WindowSettings& settings) {
  std::string error;
  if (!platform.Start(error)) {
    Log::Error(error);
    return 1;
  }
  std::unique_ptr<Window> window = platform.OpenWindow(settings, error);
  if (!window) {
    Log::Error(error);
    return 1;
  }
  std::unique_ptr<EventSource> events = platform.OpenEvents();
  engine.SetAudio(platform.OpenAudio(engine.Library().Root() / "sounds"));
  Vibration::SetPlatformDevice(&platform.Vibration());

  Display& display = engine.GetDisplay();
  PlatformEvents frame;
  bool focused = true;
  auto last = std::chrono::steady_clock::now();
  while (!engine.QuitRequested()) {
    window->UpdateDisplay(display);
    frame.Clear();
    events->Poll(display, frame);
    if (frame.quit) engine.RequestQuit();
    if (frame.focus != PlatformEvents::Focus::Unchanged) {
      focused = frame.focus == PlatformEvents::Focus::Gained;
      NotifyFocus(engine, focused);
    }
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::min(settings.maxFrameSeconds, std::chrono::duration<float>(now - last).count());
    last = now;
    if (focused) engine.RunFrame(dt, frame.input);
    window->Present(engine.GetWorld(), display);
    // The game stands still while the player is elsewhere; the window keeps its last picture.
    if (!focused) events->Wait(settings.unfocusedWaitMilliseconds);
  }
  Vibration::SetPlatformDevice(nullptr);
  engine.SetAudio(nullptr);
  return 0;
}

}  // namespace engine
