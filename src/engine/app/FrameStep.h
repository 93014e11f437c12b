#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/RunOptions.h"
#include "engine/app/Script.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/input/KeyboardPointer.h"
#include "engine/input/PointerInView.h"
#include "engine/platform/EventSource.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowSettings.h"
#include "engine/platform/settings/PlayerSettings.h"

namespace engine {

class Engine;
class Pilot;
class WindowPlatform;

// One frame of the game on a platform, called by its host: the desktop window's paced loop, the
// browser once per animation frame, or a headless run as fast as it can. The host owns the clock
// and the pacing; nothing in here sleeps.
//
// A frame: the platform's events and the script's commands, then the window's policy (the game
// stands still without the focus unless a script plays it or its screen must go on, a pointer held
// when the focus went is let go on return, minimising is told once, the pointer stays on the view,
// keyboard play as a touch at the craft, typing to the text field), the pilot's finger, one engine
// frame, the picture, sound.
//
//   FrameStep step(engine, platform, options, std::move(script), pilot);
//   if (!step.Open()) return step.Close();   // no window: status 1
//   while (!step.Over()) step.Run(Now());    // a host's own clock, in seconds
//   return step.Close();                     // final dump, settings kept, devices handed back
class FrameStep {
 public:
  // What the game is doing, for a host that paces: frames at the display's rate, a frame only now
  // and then (paused or without the focus: nothing moves), or none worth drawing (minimised).
  enum class Activity { Running, Quiet, Hidden };

  // A headless run (`options.headless`) has a fixed frame time, ends after ten seconds when nothing
  // else sets its length, and ends when its pilot is done; in a window the player watches on.
  FrameStep(Engine& engine, WindowPlatform& platform, const RunOptions& options, std::vector<ScriptCommand> script,
            Pilot* pilot = nullptr);
  // A step dropped without Close hands sound and vibration back and writes nothing.
  ~FrameStep();
  FrameStep(const FrameStep&) = delete;
  FrameStep& operator=(const FrameStep&) = delete;

  // Starts the platform and opens the window (placed as the player settings say), its events, the
  // sound output (at the settings' volumes) and the vibration motor. False, with the reason logged,
  // when there is no window: the run is then over.
  bool Open();

  // One frame at `now`, the host's clock in seconds (any origin, never going back; ignored with a
  // fixed frame time). Does nothing once the run is over: the run ends before a frame when its
  // length is reached, when its script (and, headless, its pilot) has nothing more to play, or
  // after a frame in which the game asked to quit. `present`: draw and show the picture (a pacing
  // host leaves it out while nothing changes).
  void Run(double now, bool present = true);
  // Also true before Open and after a failed one: there is nothing to run.
  bool Over() const { return over_ || !opened_; }

  // For a pacing host between frames: waits at most `milliseconds` for the platform's events and
  // keeps them for the next frame. True when one asks for a frame soon (input, a window to draw
  // again, a change of focus or visibility, a desktop key, a quit).
  bool AwaitEvents(int milliseconds);
  // After Run: whether a new picture was shown (false: the window left the one it had).
  bool Shown() const { return shown_; }
  Activity CurrentActivity() const;
  // Whether presenting waits for the display's refresh, and that refresh in Hz (0 when unknown).
  bool VsyncRequested() const;
  double RefreshRate() const;

  // Ends the run: writes the final dump, keeps the window's place in the player settings, hands
  // sound and vibration back. Returns the exit status: 0, or 1 when the window did not open, a
  // script command could not be carried out, or the dump could not be written. Once only; later
  // calls return the same status.
  int Close();

 private:
  bool RunEnds(double now, bool scriptGaveInput) const;
  bool RunsUnfocused() const;
  // The player's sound levels, as the game left them this frame, into the settings file.
  void KeepSoundLevels();

  Engine& engine_;
  WindowPlatform& platform_;
  const RunOptions& options_;
  Pilot* pilot_;
  const bool scripted_;
  ScriptPlayer scriptPlayer_;
  std::filesystem::path settingsFile_;
  PlayerSettings player_;
  PlayerSettings loaded_;  // as the settings file has them
  WindowSettings settings_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<EventSource> events_;
  std::optional<long long> frameLimit_;
  std::optional<float> fixedFrameTime_;
  PointerInView inView_;
  KeyboardPointer keyboard_;
  PlatformEvents frame_;
  bool opened_ = false, closed_ = false, over_ = false;
  bool focused_ = true, hidden_ = false, releaseOwed_ = false, shown_ = false;
  long long frames_ = 0;
  std::optional<double> started_, last_;
  int status_ = 0;
};

}  // namespace engine
