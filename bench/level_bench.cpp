// A whole level flown headless on the real game screen, from the first frame of the run to the
// level's completion: game seconds per wall second (the goal: at least 3,000), and per second of
// processor time, which a busy machine does not spoil. The craft climbs with the finger held down
// and is kept from crashing, as in a glider zone, so every level is flown through to its finish.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdint>

#include "GameScreen.h"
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

void BM_WholeLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double wallSeconds = 0, cpuSeconds = 0;
  std::int64_t frames = 0;
  std::int32_t length = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto screen = bench::GameScreen::Open(level, "updraft-level-bench");
    if (!screen) {
      state.SkipWithError("the game screen lacks the craft, session, level or spawner");
      return;
    }
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = ThreadSeconds();
    std::int64_t flown = 0;
    while (!game::LevelManager::Instance->isLevelComplete && flown < kMaxFrames) {
      screen->Frame();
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
  state.counters["game_s_per_level"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["level_length_m"] = length;
}
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(30)->Arg(65)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
