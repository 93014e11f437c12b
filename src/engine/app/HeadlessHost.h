#pragma once

#include <vector>

#include "engine/app/RunOptions.h"
#include "engine/app/Script.h"

namespace engine {

class Engine;
class FrameStep;
class Pilot;

// The headless host: calls an opened step on its fixed clock (frame n at n frame times) as fast as
// it can, or with --realtime on the wall clock's pace, until the run is over. Closes the step and
// returns its exit status.
int RunUnpaced(FrameStep& step, const RunOptions& options);

// The game headless, start to end: a step on a HeadlessPlatform, opened, RunUnpaced, closed. The
// caller has loaded the first screen. Returns the exit status: 0, or 1 when a script command could
// not be carried out (the run still goes on and the final dump is still written).
int RunHeadless(Engine& engine, const RunOptions& options, std::vector<ScriptCommand> script, Pilot* pilot = nullptr);

}  // namespace engine
