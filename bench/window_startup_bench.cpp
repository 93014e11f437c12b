// Time from process start to the first presented frame of the window build, beside the same for a
// bare SDL2 program that opens a window of the same size and presents one frame (window_bare_sdl,
// which links SDL2 alone). Each run ends right after that frame, so the figure is
// start-up, one frame and the exit. Needs a display: run it under `xvfb-run -a -s "-screen 0
// 720x1280x24"`. Reports the median of the runs (the goal: at most 1.5 times the bare program's,
// and under 300 ms).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Wall milliseconds of one run of `args`, or a negative number when it failed.
double TimeRun(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  const auto t1 = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
  std::vector<double> ms;
  for (auto _ : state) {
    const double t = TimeRun(args);
    if (t < 0) {
      state.SkipWithError("the program failed (no display? run under xvfb-run)");
      return;
    }
    ms.push_back(t);
    state.SetIterationTime(t / 1000);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
}

void BM_BareSdlWindowFirstFrame(benchmark::State& state) { Measure(state, {BARE_SDL_BINARY, "--frames", "1"}); }
BENCHMARK(BM_BareSdlWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_UpdraftWindowFirstFrame(benchmark::State& state) {
  const std::string dataDir = (std::filesystem::temp_directory_path() / "updraft-startup-bench").string();
  Measure(state, {UPDRAFT_BINARY, "--frames", "1", "--data-dir", dataDir, "--renderer", "software"});
}
BENCHMARK(BM_UpdraftWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

BENCHMARK_MAIN();
