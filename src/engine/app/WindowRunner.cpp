/*
 * Runs the game in a window from opening it to saving its place. Each pass of the main loop asks
 * the pacer whether to sleep, wait for events or run a frame. In a frame, input from the window,
 * script, keyboard and pilot gathers in one PlatformEvents, which is acted on, given to the engine
 * and cleared before the picture is presented. The loop ends on a quit request, a frame or time
 * limit, or the end of the script; after it come the optional dump, the settings and the release
 * of the devices.
 */
#include "engine/app/WindowRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

#include "engine/app/Pilot.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/app/StateDump.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/device/Vibration.h"
#include "engine/input/KeyboardPointer.h"
#include "engine/input/PointerInView.h"
#include "engine/platform/ScreenshotFiles.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/platform/pacing/FramePacer.h"
#include "engine/platform/settings/PlayerSettingsFile.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

// Tells every live component; collected first, as a handler may switch objects on or off.
template <typename Call>
void NotifyAll(Engine& engine, Call call) {
  std::vector<ComponentRef<Component>> live;
  engine.GetWorld().ForEach<Component>([&](Component& c) { live.emplace_back(&c); });
  // A reference that no longer resolves is skipped, as an earlier handler may have destroyed its
  // component.
  for (const ComponentRef<Component>& ref : live)
    if (Component* c = ref.Get()) call(*c);
}

// Typing goes to the field that has the focus, or the only active one.
void ApplyTyping(Engine& engine, const std::vector<PlatformEvents::TextEdit>& typing) {
  for (const PlatformEvents::TextEdit& edit : typing) {
    // Looked up again for each edit, as the one before may have changed which field takes typing.
    // With no target the remaining edits are dropped.
    InputField* field = InputField::TypingTarget(engine.GetWorld());
    if (!field) return;
    if (edit.erase) {
      field->Backspace();
    } else {
      field->Type(edit.text);
    }
  }
}

// Layers the sources: defaults first, then the player's saved settings, then the run's options.
WindowSettings SettingsFor(const PlayerSettings& player, const RunOptions& options) {
  WindowSettings s = DefaultWindowSettings();
  // A size is taken only when both sides are positive; otherwise the default size stays.
  if (player.windowWidth > 0 && player.windowHeight > 0) {
    s.width = player.windowWidth;
    s.height = player.windowHeight;
  }
  s.x = player.windowX;
  s.y = player.windowY;
  // The option can switch fullscreen on but not off.
  s.fullscreen = player.fullscreen || options.fullscreen;
  // A renderer named in the options wins. `Settings` leaves it to the player's file, and when that
  // names neither renderer the default stays.
  switch (options.renderer) {
    case RunOptions::Renderer::Software: s.renderer = WindowSettings::Renderer::Software; break;
    case RunOptions::Renderer::Accelerated: s.renderer = WindowSettings::Renderer::Accelerated; break;
    case RunOptions::Renderer::Settings:
      if (player.renderer == PlayerSettings::RendererChoice::Software) s.renderer = WindowSettings::Renderer::Software;
      if (player.renderer == PlayerSettings::RendererChoice::Accelerated)
        s.renderer = WindowSettings::Renderer::Accelerated;
      break;
  }
  // A fixed frame time plays as fast as it can: no waiting for the display.
  if (options.fixedFrameTime) s.vsync = false;
  return s;
}

double Seconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

}  // namespace

// Both early returns come before the audio output and the vibration device are installed, so they
// have nothing to undo. From then on the function must reach its end, where both are taken out
// again.
int RunWindow(Engine& engine, WindowPlatform& platform, const RunOptions& options, std::vector<ScriptCommand> script,
              Pilot* pilot) {
  std::string error;
  if (!platform.Start(error)) {
    Log::Error(error);
    return 1;
  }
  const std::filesystem::path settingsFile =
      PlayerSettingsFile::Locate(engine.Data().Path(), !engine.Data().InUseElsewhere());
  PlayerSettings player = PlayerSettingsFile::Load(settingsFile).settings;
  // Kept for comparison at the end, so that unchanged settings are not written back.
  const PlayerSettings loaded = player;
  const WindowSettings settings = SettingsFor(player, options);
  std::unique_ptr<Window> window = platform.OpenWindow(settings, error);
  if (!window) {
    Log::Error(error);
    return 1;
  }
  std::unique_ptr<EventSource> events = platform.OpenEvents();
  engine.SetAudio(platform.OpenAudio(engine.Library().Root() / "audio" / "clips.json"));
  // Must follow SetAudio, or the volumes would go to the output being replaced.
  engine.Audio().SetVolumes(player.AudibleMusicVolume(), player.AudibleEffectsVolume());
  Vibration::SetPlatformDevice(&platform.Vibration());

  Display& display = engine.GetDisplay();
  display.SetReducedMotion(player.reducedMotion);
  // Decided by the option and not by the number of commands: a script with no commands still
  // counts, and without a limit it ends the run after one frame.
  const bool scripted = options.script.has_value();
  // Called from inside BeforeFrame, ahead of the engine's frame. A false return turns the script's
  // status to 1.
  ScriptPlayer scriptPlayer(engine, std::move(script), options.fps, [&](const std::string& file) {
    const Result<void> written = window->Screenshot(engine.GetWorld(), display, file);
    if (!written) Log::Error("screenshot " + file + ": " + written.Error());
    return written.Ok();
  });

  FramePacer pacer;
  pacer.SetUnpaced(options.fixedFrameTime);
  pacer.SetDisplayRate(window->RefreshRate());
  pacer.SetVsync(window->VsyncRequested());

  // With a fixed frame time, seconds become frames: 2 s at 30 fps is 60, replacing a frame count
  // given as well. In real time the seconds are checked against the clock at the end of each frame
  // instead, and whichever limit is met first ends the run.
  std::optional<long long> frameLimit;
  if (options.frames) frameLimit = *options.frames;
  if (options.seconds && options.fixedFrameTime) frameLimit = std::llround(*options.seconds * options.fps);
  const auto started = std::chrono::steady_clock::now();

  PointerInView inView;
  KeyboardPointer keyboard;
  PlatformEvents frame;
  bool focused = true, hidden = false, releaseOwed = false;
  long long frames = 0;
  auto last = started;
  while (!engine.QuitRequested()) {
    const auto now = std::chrono::steady_clock::now();
    const FramePacer::Plan plan = pacer.Next(Seconds(now));
    // `last` is left alone here and in the wait below, so the time spent counts towards the next
    // frame's `dt`.
    if (plan.kind == FramePacer::Plan::Kind::Sleep) {
      std::this_thread::sleep_for(std::chrono::duration<double>(plan.seconds));
      continue;
    }
    if (plan.kind == FramePacer::Plan::Kind::WaitForEvents) {
      // Whole milliseconds, at least 1: 0.25 s waits 250, and 0.0004 s would otherwise become 0.
      events->Wait(std::max(1, static_cast<int>(plan.seconds * 1000)));
      const std::size_t before = frame.input.size();
      events->Poll(display, frame);
      // What was polled stays in `frame`, which is cleared only after a frame, so the next one
      // still acts on it. The redraw request tells the pacer that there is a reason to run it.
      if (frame.input.size() != before || frame.redraw || frame.quit || frame.screenshot || frame.toggleFullscreen ||
          frame.focus != PlatformEvents::Focus::Unchanged || frame.visibility != PlatformEvents::Visibility::Unchanged)
        pacer.RequestRedraw();
      continue;
    }

    // Comes before the events and the script, as both work with the display: a script's fractions
    // are scaled by its reference size.
    window->UpdateDisplay(display);
    events->Poll(display, frame);
    if (frame.redraw) window->Invalidate();
    // Placed ahead of the checks below so that a script's focus changes and fullscreen toggles are
    // handled just like the window's own.
    if (scripted) scriptPlayer.BeforeFrame(frame);
    // This frame is still finished, as the loop tests the request only at its top.
    if (frame.quit) engine.RequestQuit();
    if (frame.focus != PlatformEvents::Focus::Unchanged) {
      focused = frame.focus == PlatformEvents::Focus::Gained;
      NotifyAll(engine, [&](Component& c) { c.OnApplicationFocus(focused); });
    }
    // Components hear of a pause only when the state really changes; a second Hidden in a row is
    // ignored.
    if (frame.visibility != PlatformEvents::Visibility::Unchanged &&
        hidden != (frame.visibility == PlatformEvents::Visibility::Hidden)) {
      hidden = frame.visibility == PlatformEvents::Visibility::Hidden;
      NotifyAll(engine, [&](Component& c) { c.OnApplicationPause(hidden); });
    }
    if (frame.toggleFullscreen) window->SetFullscreen(!window->CurrentPlacement().fullscreen);
    // Taken before the engine runs, so the picture holds the world as the previous frame left it.
    if (frame.screenshot) {
      const std::filesystem::path file = ScreenshotFiles::Next(engine.Data().Path(), std::time(nullptr));
      const Result<void> written = window->Screenshot(engine.GetWorld(), display, file);
      if (written) Log::Info("Screenshot " + file.string());
      else Log::Error("Screenshot " + file.string() + ": " + written.Error());
    }

    // A fixed step at 50 fps is 0.02 s however long the frame took. Real time is capped, so a long
    // stall does not become one huge step.
    const float dt = options.fixedFrameTime
                         ? 1.0f / static_cast<float>(options.fps)
                         : std::min(settings.maxFrameSeconds, std::chrono::duration<float>(now - last).count());
    // Moved on even while the game stands still, so time spent in another window is not added to
    // the first step after it.
    last = now;
    // The window's pointer stays on the view, then keyboard and gamepad play join in as a touch at
    // the craft, placed where the last frame left it.
    inView.Filter(frame.input, display.ReferenceSize());
    const InputState& told = engine.GetInput();
    // Keys go to a text field while typing would reach one.
    const bool typing = InputField::TypingTarget(engine.GetWorld()) != nullptr;
    keyboard.Step(frame.keys, told.pointerAnchor, typing, dt, display.ReferenceSize(), frame.input);
    // A pointer held when the focus went lets go in the next frame the game runs: its release went
    // to another window.
    if (frame.focus == PlatformEvents::Focus::Lost && told.pointerHeld) releaseOwed = true;
    // A scripted run plays on whatever the focus; a player's game stands still while they are
    // elsewhere.
    if (focused || scripted) {
      // Put in front of the frame's own events, so that a new press begins after the old one has
      // ended. If the engine no longer holds the pointer nothing is added, and the debt is dropped
      // either way.
      if (releaseOwed && told.pointerHeld)
        frame.input.insert(frame.input.begin(), {InputEvent::Kind::PointerUp, told.pointerPosition});
      releaseOwed = false;
      // Goes in before RunFrame, so the field already has the text when the frame runs.
      ApplyTyping(engine, frame.typing);
      if (pilot) pilot->BeforeFrame(engine, frame.input);
      engine.RunFrame(dt, frame.input);
    }
    // Also throws away input that came while the game stood still, which would otherwise be played
    // on return.
    frame.Clear();
    // Counts frames in which the game stood still too, so a frame limit is reached even without
    // the focus.
    ++frames;
    if (scripted) scriptPlayer.AfterFrame();
    const bool shown = plan.present && window->Present(engine.GetWorld(), display);
    pacer.FrameDone(shown);
    engine.Audio().Update();

    // Standing still without the focus and a time scale of 0 both count as quiet; a hidden window
    // takes precedence over either.
    const bool quiet = (!focused && !scripted) || Time::TimeScale() == 0;
    pacer.SetActivity(hidden ? FramePacer::Activity::Hidden
                             : quiet ? FramePacer::Activity::Quiet : FramePacer::Activity::Running);
    if (frameLimit && frames >= *frameLimit) break;
    if (options.seconds && !options.fixedFrameTime &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >= *options.seconds)
      break;
    // Ends the run only when no limit was given; with one, the game plays on after the last
    // command until the limit.
    if (scripted && !frameLimit && !options.seconds && scriptPlayer.Done()) break;
  }

  int status = scriptPlayer.Status();
  if (options.dump && !StateDump::Write(engine, options.dump->string())) status = 1;

  // The window's place for next time; the rest of the settings as they were.
  const Window::Placement place = window->CurrentPlacement();
  player.fullscreen = place.fullscreen;
  // In fullscreen the saved size and place are kept, so the window can return to them later.
  if (!place.fullscreen && place.width > 0 && place.height > 0) {
    player.windowWidth = place.width;
    player.windowHeight = place.height;
    player.windowX = place.x;
    player.windowY = place.y;
  }
  // Saved only when something differs from what was loaded and the data is not in use elsewhere. A
  // failed save is logged and leaves the exit status as it is.
  if (!(player == loaded) && !engine.Data().InUseElsewhere())
    if (const Result<void> saved = PlayerSettingsFile::Save(settingsFile, player); !saved)
      Log::Error("Settings not saved: " + saved.Error());

  // Vibration was given a pointer to a device the platform owns, so it must be cleared before the
  // caller can destroy the platform.
  Vibration::SetPlatformDevice(nullptr);
  engine.SetAudio(nullptr);
  return status;
}

}  // namespace engine
