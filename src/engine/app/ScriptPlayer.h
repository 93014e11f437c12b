#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Script.h"
#include "engine/platform/EventSource.h"
#include "engine/platform/headless/QueuedEvents.h"

namespace engine {

class Engine;

// Plays an input script into a run, frame by frame, the same way in a headless run and in a
// window: before each frame it carries out commands until one waits for frames to pass, and hands
// the frame the input they queued.
class ScriptPlayer {
 public:
  // Writes a screenshot of the frame about to be drawn; false when it could not. Absent: the run
  // cannot take screenshots (the command is refused before the run starts).
  using Screenshot = std::function<bool(const std::string& file)>;

  ScriptPlayer(Engine& engine, std::vector<ScriptCommand> script, int fps, Screenshot screenshot = {});

  // Before a frame: commands until one waits, then the frame's queued input into `out`.
  void BeforeFrame(PlatformEvents& out);
  // After the frame ran.
  void AfterFrame();
  // Every command carried out and every queued event delivered.
  bool Done() const { return next_ >= script_.size() && framesToWait_ == 0 && events_.Empty(); }
  // 0, or 1 once a command could not be carried out (the run still goes on).
  int Status() const { return status_; }
  // The script moves the window's focus itself (`focus out`): it plays by the player's rules.
  bool MovesFocus() const;

  // Where `tap NAME K` taps, in screen units: the centre of the K-th active object (from 0) called
  // `name` or carrying a component of that class, a widget's rectangle or else the main camera's
  // view of its position; empty when there is none.
  static std::optional<Vector2> TapPoint(Engine& engine, const std::string& name, int index);

 private:
  bool Execute(const ScriptCommand& command);  // false: the script must wait for frames to pass

  Engine& engine_;
  std::vector<ScriptCommand> script_;
  int fps_;
  Screenshot screenshot_;
  std::size_t next_ = 0;
  long long framesToWait_ = 0;
  QueuedEvents events_;
  int status_ = 0;
};

}  // namespace engine
