#pragma once

// The application floor: the program around the engine. Reads the command line (RunOptions), the
// script of a headless run (Script), writes state dumps (StateDump) and runs the game headless or in
// a window of a platform handed in by main. Depends on everything below; the engine never includes
// it. Game code may include StateDump.h (to register its dump sections) and this header (main).

#include <functional>

namespace engine {

class WindowPlatform;

// Registers the engine's own component classes (widgets, camera, shapes, colliders).
void RegisterEngineComponents();

// The program: parses the command line, reads and checks the designers' data, opens the player's
// data directory and runs the game in a window or headless. `registerGame` registers the game's
// component classes and dump sections. `windows` is the platform a windowed run opens its window on;
// without one only headless runs work. Sound is silent headless and the platform's in a window.
// Returns the exit status: 2 for a bad command line, a bad data file or a bad script, before
// anything runs.
int RunApplication(int argc, char** argv, const std::function<void()>& registerGame, WindowPlatform* windows = nullptr);

}  // namespace engine
