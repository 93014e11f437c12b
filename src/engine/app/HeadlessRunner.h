#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/app/RunOptions.h"
#include "engine/app/Script.h"
#include "engine/input/Input.h"
#include "engine/platform/EventSource.h"
#include "engine/platform/headless/QueuedEvents.h"

namespace engine {

class Engine;

// Runs the real game loop without a window: a fixed frame time, the script's input, dumps.
class HeadlessRunner {
 public:
  HeadlessRunner(Engine& engine, const RunOptions& options, std::vector<ScriptCommand> script);
  // Returns the process exit status: 0, or 1 when a script command could not be carried out (the
  // run still goes on and the final dump is still written).
  int Run();

 private:
  void Frame();
  bool Execute(const ScriptCommand& command);  // false: the script must wait for frames to pass
  std::optional<Vector2> TapPoint(const std::string& name, int index);

  Engine& engine_;
  const RunOptions& options_;
  std::vector<ScriptCommand> script_;
  std::size_t next_ = 0;
  long long framesToWait_ = 0;
  QueuedEvents events_;
  PlatformEvents frameEvents_;
  long long frame_ = 0;
  float frameTime_;
  int status_ = 0;
};

}  // namespace engine
