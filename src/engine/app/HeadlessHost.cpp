/*
 * Drives a headless run from start to exit status: RunHeadless opens a step on a platform object
 * it owns, and RunUnpaced runs the frames and closes it.
 */
#include "engine/app/HeadlessHost.h"

#include <chrono>
#include <thread>

#include "engine/app/FrameStep.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace engine {

int RunUnpaced(FrameStep& step, const RunOptions& options) {
  const double frameTime = 1.0 / options.fps;
  const auto start = std::chrono::steady_clock::now();
  for (long long frame = 0; !step.Over(); ++frame) {
    step.Run(static_cast<double>(frame) * frameTime);
    // Each deadline counts from the start, so one late frame doesn't delay the rest: at 60 fps
    // frame 59 ends at 1 s.
    if (options.realtime && !step.Over()) std::this_thread::sleep_until(start + std::chrono::duration<double>((frame + 1) * frameTime));
  }
  return step.Close();
}

int RunHeadless(Engine& engine, const RunOptions& options, std::vector<ScriptCommand> script, Pilot* pilot) {
  HeadlessPlatform platform;
  FrameStep step(engine, platform, options, std::move(script), pilot);
  if (!step.Open()) return step.Close();
  return RunUnpaced(step, options);
}

}  // namespace engine
