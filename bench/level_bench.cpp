// A whole level flown headless on the real game screen by the autopilot that --autoplay uses, from
// its tap on the start area to the level's completion: game seconds per wall second (the goal: at
// least 3,000), and per second of processor time, which a busy machine does not spoil. The pilot's
// own looking and planning count, as in a headless --autoplay run; the game's frames alone are given
// too, beside the pilot's time and heap allocations per frame. Where the pilot would crash, the
// craft is kept going by the grace period a continued run has (a hit then pushes it out of the way
// instead of ending the run), without the pilot knowing, so that every level is flown to its finish
// along the course the pilot chose.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "GameScreen.h"
#include "game/autopilot/Autopilot.h"
#include "game/craft/Ship.h"
#include "game/progress/LevelManager.h"

namespace {

// The processor time of this thread: on a busy machine the wall clock also counts the time other
// programs had the processor.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Far more than any level takes: a level that never completes is an error, not a figure.
constexpr std::int64_t kMaxFrames = 60 * 60 * 30;

// A pending crash does not take effect during a continued run's grace period; renewed before every
// frame, the grace never ends.
void KeepFromCrashing() {
  game::Ship* ship = game::Ship::Instance.Get();
  if (!ship) return;
  ship->respawn = true;
  ship->timeToRespawn = 4;
}

void BM_WholeLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double wallSeconds = 0, cpuSeconds = 0, pilotSeconds = 0;
  std::uint64_t pilotAllocations = 0;
  std::int64_t frames = 0;
  std::int32_t length = 0;
  std::vector<engine::InputEvent> events;
  events.reserve(8);
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = bench::GameScreen::Open(level, "updraft-level-bench", bench::GameScreen::Start::Waiting);
    if (!screen) {
      state.SkipWithError("the game screen lacks the craft, session, level or spawner");
      return;
    }
    game::Autopilot pilot;
    engine::Engine& engine = screen->engine;
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadSeconds();
    std::int64_t flown = 0;
    while (!game::LevelManager::Instance->isLevelComplete && !pilot.Done() && flown < kMaxFrames) {
      KeepFromCrashing();
      events.clear();
      const auto p0 = std::chrono::steady_clock::now();
      const std::uint64_t a0 = bench::AllocationCount();
      pilot.BeforeFrame(engine, events);
      pilotAllocations += bench::AllocationCount() - a0;
      pilotSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - p0).count();
      engine.RunFrame(bench::kFrame, events);
      ++flown;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpuSeconds += ThreadSeconds() - c0;
    frames += flown;
    if (!game::LevelManager::Instance->isLevelComplete) {
      state.SkipWithError("the level did not complete");
      return;
    }
    length = game::LevelManager::Instance->levelExpLength;
    state.PauseTiming();
    screen.reset();
    state.ResumeTiming();
  }
  const double gameSeconds = static_cast<double>(frames) * bench::kFrame;
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["game_s_per_cpu_s"] = gameSeconds / cpuSeconds;
  state.counters["frames_alone_game_s_per_wall_s"] = gameSeconds / (wallSeconds - pilotSeconds);
  state.counters["pilot_us_per_frame"] = pilotSeconds * 1e6 / static_cast<double>(frames);
  // The pilot allocates only while the course shows it more dangers at once, or larger outlines,
  // than it has met so far: early in a level.
  state.counters["pilot_allocs_per_frame"] = static_cast<double>(pilotAllocations) / static_cast<double>(frames);
  state.counters["game_s_per_level"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["level_length_m"] = length;
}
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(30)->Arg(65)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
