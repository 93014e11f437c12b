#pragma once

// The application floor: the program around the engine. Reads the command line (RunOptions) and
// the input script (Script), writes the state dumps asked for (runtime/StateDump), and runs the
// game as one frame step (FrameStep) that a host calls: the desktop's paced loop, a headless fixed
// clock, or a host of the caller's own (a browser's animation frames) through LaunchApplication.
// Depends on everything below; the engine and the game never include it, the program's main does.

#include <functional>
#include <memory>

#include "engine/app/RunOptions.h"

namespace engine {

class Engine;
class FrameStep;
class HeadlessPlatform;
class Pilot;
class WindowPlatform;
struct Launch;

// Registers the engine's own component classes (widgets, camera, shapes, colliders).
void RegisterEngineComponents();

// The program: parses the command line, reads and checks the designers' data, opens the player's
// data directory and runs the game in a window or headless. `registerGame` registers the game's
// component classes and dump sections. `windows` is the platform a windowed run opens its window on;
// without one only headless runs work. Sound is silent headless and the platform's in a window.
// Returns the exit status: 2 for a bad command line, a bad data file or a bad script, before
// anything runs. Once it returns everything is written and the objects are destroyed, but where
// kLeaveHeapToProcessEnd holds the engine is left allocated: the program's main ends with
// EndProcess (engine/app/ProcessEnd.h).
int RunApplication(int argc, char** argv, const std::function<void()>& registerGame, WindowPlatform* windows = nullptr);

// A game launched for a host that calls its frames itself (a browser, once per animation frame):
// the engine with its first screen loaded, the step opened on the platform (the headless one with
// --headless), the pilot and the options, owned together until Finish.
class LaunchedGame {
 public:
  ~LaunchedGame();
  LaunchedGame(const LaunchedGame&) = delete;
  LaunchedGame& operator=(const LaunchedGame&) = delete;

  FrameStep& Step() { return *step_; }
  Engine& GetEngine() { return *engine_; }
  const RunOptions& Options() const { return options_; }
  // What Finish frees.
  enum class Teardown {
    Everything,
    // The objects are destroyed with their hooks as by Everything, but the engine itself (the data,
    // the services) is left allocated: for a process that ends right after (EndProcess).
    LeaveEngineToProcessEnd,
  };
  // Closes the step (final dump, settings), destroys the objects, lets the engine go and closes the
  // log. Returns the exit status; once only, later calls return the same.
  int Finish(Teardown teardown = Teardown::Everything);

 private:
  friend Launch LaunchApplication(int, char**, const std::function<void()>&, WindowPlatform*);
  explicit LaunchedGame(RunOptions options);

  RunOptions options_;
  std::unique_ptr<HeadlessPlatform> headless_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<Pilot> pilot_;
  std::unique_ptr<FrameStep> step_;
  bool finished_ = false;
  int status_ = 1;
};

// No game: the program ends at once with `status` (0 after --help, 1 without a window, 2 for a bad
// command line, data file or script).
struct Launch {
  std::unique_ptr<LaunchedGame> game;
  int status = 0;
};

// Everything RunApplication does before the first frame; the caller's host then calls
// `game->Step().Run(now)` until `Step().Over()`, and `game->Finish()` for the exit status.
Launch LaunchApplication(int argc, char** argv, const std::function<void()>& registerGame, WindowPlatform* windows);

}  // namespace engine
