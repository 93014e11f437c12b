#pragma once

#include <vector>

#include "engine/app/RunOptions.h"
#include "engine/app/Script.h"

namespace engine {

class Engine;
class Pilot;
class WindowPlatform;

// Runs the game in a window of `platform`: each frame takes the window's events (and a script's,
// when there is one) as input, runs the engine for the real time passed, or a fixed frame time
// with --fps, and shows the picture, paced so that it never spins a core (FramePacer). While the
// window has lost the focus the game stands still and is told so (OnApplicationFocus), and told
// again when it comes back. The player settings file of the data directory gives the window's
// place, size and renderer and the mixer's volumes, and keeps the window's place for next time.
// F11 toggles fullscreen, F12 writes a screenshot into the data directory. Sound and vibration go
// to the platform's devices for the run. A pilot's events join the window's in every frame the game
// runs. Returns the process exit status.
int RunWindow(Engine& engine, WindowPlatform& platform, const RunOptions& options, std::vector<ScriptCommand> script,
              Pilot* pilot = nullptr);

}  // namespace engine
