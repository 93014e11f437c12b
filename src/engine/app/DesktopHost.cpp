/*
 * Drives an opened frame step until it is over, asking the pacer on each turn whether to sleep,
 * wait for window events or run a frame. After a frame, whether it was shown and how active the
 * game is go back to the pacer for its next plan. The step must be opened before the loop and is
 * closed after it.
 */
#include "engine/app/DesktopHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/FrameStep.h"
#include "engine/platform/pacing/FramePacer.h"

namespace engine {
namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

FramePacer::Activity PacerActivity(FrameStep::Activity activity) {
  switch (activity) {
    case FrameStep::Activity::Running: return FramePacer::Activity::Running;
    case FrameStep::Activity::Quiet: return FramePacer::Activity::Quiet;
    case FrameStep::Activity::Hidden: return FramePacer::Activity::Hidden;
  }
  return FramePacer::Activity::Running;
}

}  // namespace

int RunPaced(FrameStep& step, const RunOptions& options) {
  FramePacer pacer;
  pacer.SetUnpaced(options.fixedFrameTime);
  pacer.SetDisplayRate(step.RefreshRate());
  pacer.SetVsync(step.VsyncRequested());
  while (!step.Over()) {
    const double now = Now();
    const FramePacer::Plan plan = pacer.Next(now);
    if (plan.kind == FramePacer::Plan::Kind::Sleep) {
      std::this_thread::sleep_for(std::chrono::duration<double>(plan.seconds));
      continue;
    }
    if (plan.kind == FramePacer::Plan::Kind::WaitForEvents) {
      // Whole milliseconds are cut off, not rounded: 0.0004 s would give 0, so the wait is raised
      // to 1.
      if (step.AwaitEvents(std::max(1, static_cast<int>(plan.seconds * 1000)))) pacer.RequestRedraw();
      continue;
    }
    step.Run(now, plan.present);
    pacer.FrameDone(step.Shown());
    pacer.SetActivity(PacerActivity(step.CurrentActivity()));
  }
  return step.Close();
}

int RunWindow(Engine& engine, WindowPlatform& platform, const RunOptions& options, std::vector<ScriptCommand> script,
              Pilot* pilot) {
  FrameStep step(engine, platform, options, std::move(script), pilot);
  // After a failed open, Close skips the dump and settings and just returns the failure status.
  if (!step.Open()) return step.Close();
  return RunPaced(step, options);
}

}  // namespace engine
