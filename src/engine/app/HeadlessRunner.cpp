/*
 * Steps the engine with a constant frame time until a limit, a finished script or pilot, or a quit
 * request ends the loop. In each frame the script's events come first and the pilot's are added
 * behind them. The engine and the options are held by reference, so both must outlive the runner.
 */
#include "engine/app/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/app/StateDump.h"
#include "engine/runtime/Engine.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Engine& engine, const RunOptions& options, std::vector<ScriptCommand> script,
                               std::unique_ptr<Pilot> pilot)
    : engine_(engine),
      options_(options),
      player_(engine, std::move(script), options.fps),
      pilot_(std::move(pilot)),
      frameTime_(1.0f / static_cast<float>(options.fps)) {}

int HeadlessRunner::Run() {
  std::optional<long long> limit;
  if (options_.frames) limit = *options_.frames;
  if (options_.seconds) limit = std::llround(*options_.seconds * options_.fps);
  // With neither a length, a script nor a pilot nothing would end the run, so it gets ten seconds:
  // 600 frames at 60 per second.
  if (!limit && !options_.script && !pilot_) limit = 10LL * options_.fps;

  const auto start = std::chrono::steady_clock::now();
  while (!engine_.QuitRequested()) {
    frameEvents_.Clear();
    player_.BeforeFrame(frameEvents_);
    const bool done = player_.Done() && (!pilot_ || pilot_->Done());
    // A set length wins over a finished script. Without one, events the script has just produced
    // still get their frame before the loop ends.
    if (limit ? frame_ >= *limit : done && frameEvents_.input.empty()) break;
    if (pilot_) pilot_->BeforeFrame(engine_, frameEvents_.input);
    engine_.RunFrame(frameTime_, frameEvents_.input);
    ++frame_;
    player_.AfterFrame();
    if (options_.realtime) {
      // Reckoned from the start rather than from the last frame, so sleep errors do not add up.
      const auto due = start + std::chrono::duration<double>(frame_ * static_cast<double>(frameTime_));
      std::this_thread::sleep_until(due);
    }
  }
  int status = player_.Status();
  if (options_.dump && !StateDump::Write(engine_, options_.dump->string())) status = 1;
  return status;
}

}  // namespace engine
