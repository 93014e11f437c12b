#pragma once

#include <memory>
#include <vector>

#include "engine/app/Pilot.h"
#include "engine/app/RunOptions.h"
#include "engine/app/Script.h"
#include "engine/app/ScriptPlayer.h"
#include "engine/platform/EventSource.h"

namespace engine {

class Engine;

// Runs the real game loop without a window: a fixed frame time, the script's input, dumps.
class HeadlessRunner {
 public:
  // With a pilot, its events join the script's every frame.
  HeadlessRunner(Engine& engine, const RunOptions& options, std::vector<ScriptCommand> script,
                 std::unique_ptr<Pilot> pilot = nullptr);
  // Returns the process exit status: 0, or 1 when a script command could not be carried out (the
  // run still goes on and the final dump is still written).
  int Run();

 private:
  Engine& engine_;
  const RunOptions& options_;
  ScriptPlayer player_;
  std::unique_ptr<Pilot> pilot_;
  PlatformEvents frameEvents_;
  long long frame_ = 0;
  float frameTime_;
};

}  // namespace engine
