#include "engine/platform/pacing/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FramePacer::SetDisplayRate(double hz) {
  displayRate_ = std::isfinite(hz) && hz >= 1 && hz <= 1000 ? hz : DefaultDisplayRate;
}

void FramePacer::SetVsync(bool requested) {
  vsyncRequested_ = requested;
  vsyncFailed_ = false;
  measured_ = 0;
  previousStart_ = -1;
}

void FramePacer::SetActivity(Activity activity) {
  if (activity == activity_) return;
  activity_ = activity;
  // Back to running: the next frame at once, with no deadline left over from before.
  if (activity == Activity::Running) restart_ = true;
  previousStart_ = -1;
}

FramePacer::Plan FramePacer::Next(double now) {
  Plan plan;
  if (unpaced_) {
    frameRunning_ = true;
    lastStart_ = now;
    return plan;
  }
  const double interval = FrameInterval();
  if (activity_ == Activity::Running) {
    // Presenting paces the frames where vsync waits, unless the last frame showed nothing new.
    if ((!VsyncWaits() || !lastShown_) && haveFrame_ && !restart_ && now < nextStart_) {
      plan.kind = Plan::Kind::Sleep;
      plan.seconds = nextStart_ - now;
      return plan;
    }
    // Never more than one frame behind: after a slow frame the cadence starts again from now
    // instead of running the missed frames back to back.
    nextStart_ = haveFrame_ && !restart_ && nextStart_ + interval > now ? nextStart_ + interval : now + interval;
  } else {
    const double quietNext = lastStart_ + 1 / QuietRate;
    if (haveFrame_ && !redraw_ && now < quietNext) {
      plan.kind = Plan::Kind::WaitForEvents;
      plan.seconds = quietNext - now;
      return plan;
    }
    plan.present = activity_ == Activity::Quiet;
  }
  redraw_ = false;
  restart_ = false;
  haveFrame_ = true;
  frameRunning_ = true;
  lastPresented_ = plan.present;
  lastStart_ = now;
  return plan;
}

void FramePacer::FrameDone(bool shown) {
  if (!frameRunning_) return;
  frameRunning_ = false;
  lastShown_ = lastPresented_ && shown;
  // The vsync probe times frames shown one after another only.
  if (!lastShown_) previousStart_ = -1;
  if (unpaced_ || !vsyncRequested_ || vsyncFailed_ || activity_ != Activity::Running || !lastShown_) return;
  // With vsync each present waits for the display, so frames start a display interval apart; a
  // renderer that takes the flag and does not wait shows as frames far faster than that.
  if (previousStart_ >= 0 && measured_ < VsyncProbeFrames) intervals_[measured_++] = lastStart_ - previousStart_;
  previousStart_ = lastStart_;
  if (measured_ == VsyncProbeFrames) {
    std::array<double, VsyncProbeFrames> sorted = intervals_;
    std::nth_element(sorted.begin(), sorted.begin() + VsyncProbeFrames / 2, sorted.end());
    if (sorted[VsyncProbeFrames / 2] < 0.5 * FrameInterval()) vsyncFailed_ = true;
    measured_ = VsyncProbeFrames + 1;  // decided; measure no further
  }
}

}  // namespace engine
