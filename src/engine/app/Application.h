#pragma once

#include <functional>

namespace engine {

// Registers the engine's own component classes (widgets, camera, shapes, colliders).
void RegisterEngineComponents();

// The program: parses the command line, reads and checks the designers' data, opens the player's
// data directory and runs the game in a window or headless. `registerGame` registers the game's
// component classes and dump sections. Returns the exit status: 2 for a bad command line, a bad data
// file or a bad script, before anything runs.
int RunApplication(int argc, char** argv, const std::function<void()>& registerGame);

}  // namespace engine
