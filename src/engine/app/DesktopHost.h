#pragma once

#include <vector>

#include "engine/app/RunOptions.h"
#include "engine/app/Script.h"

namespace engine {

class Engine;
class FrameStep;
class Pilot;
class WindowPlatform;

// The desktop host: calls an opened step for as long as the run lasts, paced so that it never spins
// a core (FramePacer): frames at the display's refresh, by vsync where presenting really waits for
// it, else by sleeping; while nothing moves (paused, or the window without the focus) a frame only
// when the window needs one or twice a second, waiting for events in between; minimised, frames
// that draw nothing. A fixed frame time (--fps) runs unpaced. Closes the step and returns its exit
// status.
int RunPaced(FrameStep& step, const RunOptions& options);

// The game in a window of `platform`, start to end: a step opened on it, RunPaced, closed. The
// caller has loaded the first screen. Returns the process exit status (1 when no window opens).
int RunWindow(Engine& engine, WindowPlatform& platform, const RunOptions& options, std::vector<ScriptCommand> script,
              Pilot* pilot = nullptr);

}  // namespace engine
