#pragma once

#include <array>
#include <cstddef>

namespace engine {

// Decides when the window build runs a frame and whether it presents it, so that the game never
// spins a core: vsync where the renderer really waits for it, else a sleep to the display's rate;
// while nothing moves (paused or unfocused) a frame only when the window needs one or at a low
// rate; while hidden (minimised) frames at the low rate that draw nothing. Pure: it reads no clock
// and never sleeps; the loop passes the time in (seconds, any origin) and carries out the plan.
//
// The loop: `plan = pacer.Next(now)`; RunFrame: run one frame, present it if `plan.present`, then
// `pacer.FrameDone(shown)`, false when the window left its picture as it was (nothing waited for
// vsync then, so the next frame waits out the interval by sleeping); Sleep: sleep `plan.seconds`; WaitForEvents: wait for a window event at
// most `plan.seconds`, and call RequestRedraw for an expose, a resize or any player input. While
// running, events change nothing: frames keep their cadence.
class FramePacer {
 public:
  enum class Activity { Running, Quiet, Hidden };

  struct Plan {
    enum class Kind { RunFrame, Sleep, WaitForEvents };
    Kind kind = Kind::RunFrame;
    double seconds = 0;  // Sleep and WaitForEvents: always above 0
    bool present = true;  // RunFrame
  };

  static constexpr double DefaultDisplayRate = 60;
  // Frames a second while quiet or hidden.
  static constexpr double QuietRate = 2;
  // Frames measured before a renderer's vsync is believed or not.
  static constexpr std::size_t VsyncProbeFrames = 30;

  // Frames as fast as the loop can run them, for a fixed frame time (`--fps`): scripted runs at
  // full speed.
  void SetUnpaced(bool unpaced) { unpaced_ = unpaced; }
  // The display's refresh rate; anything but a rate from 1 to 1000 Hz counts as 60.
  void SetDisplayRate(double hz);
  // Whether the renderer was made with vsync. Whether presenting really waits is then measured:
  // some renderers (SDL's software one) take the flag and return at once.
  void SetVsync(bool requested);
  void SetActivity(Activity activity);
  // The window needs drawing (exposed, resized) or the player did something while it is quiet.
  void RequestRedraw() { redraw_ = true; }

  Plan Next(double now);
  // After the frame ran (and was presented, if planned); `shown`: a picture was really presented.
  void FrameDone(bool shown = true);

  double FrameInterval() const { return 1 / displayRate_; }
  // Vsync was asked for and presenting has not been seen to return early.
  bool VsyncWaits() const { return vsyncRequested_ && !vsyncFailed_; }

 private:
  bool unpaced_ = false;
  double displayRate_ = DefaultDisplayRate;
  bool vsyncRequested_ = false;
  bool vsyncFailed_ = false;
  Activity activity_ = Activity::Running;
  bool redraw_ = true;
  bool restart_ = true;
  bool haveFrame_ = false;
  double nextStart_ = 0;   // Running, without vsync: the earliest start of the next frame
  double lastStart_ = 0;
  bool frameRunning_ = false;
  bool lastPresented_ = false;
  bool lastShown_ = true;
  // Start-to-start times of frames presented with vsync, to tell a renderer that waits from one
  // that does not.
  std::array<double, VsyncProbeFrames> intervals_{};
  std::size_t measured_ = 0;
  double previousStart_ = -1;
};

}  // namespace engine
