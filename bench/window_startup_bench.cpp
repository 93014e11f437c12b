// Time from process start to the first presented frame of the window build, beside the same for a
// bare SDL2 program that opens a window of the same size and presents one frame (window_bare_sdl,
// which links SDL2 alone), with sound as on a machine that has a sound device (SDL's dummy audio
// driver). Each run ends right after that frame: the first frame is seen as the file each program
// writes right after it (the game's state dump, the bare program's mark), and the whole run to its
// exit is reported too, from the first frame (the run's quit) to the process's end, beside the bare program's.
// Needs a display: run it under `xvfb-run -a -s "-screen 0 720x1280x24"`. Reports medians of the
// runs (the goal: at most 1.5 times the bare program's, and under 300 ms).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "SpawnQuiet.h"

namespace {

struct Timing {
  double firstFrameMs = -1;  // until `mark` appeared
  double exitMs = -1;
};

// One run of `args`, which creates `mark` once its first frame is presented; negative times when it
// failed.
Timing TimeRun(std::vector<std::string> args, const std::filesystem::path& mark) {
  std::filesystem::remove(mark);
  Timing timing;
  int status = -1;
  if (const pid_t pid = bench::SpawnQuiet(args, bench::Silence::StandardError); pid > 0) {
    // From the child's exec (posix_spawn returns once it has begun), as for both programs alike.
    const auto t0 = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
    // Watched every fifth of a millisecond: the mark's time to within that.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (timing.firstFrameMs < 0 && std::filesystem::exists(mark)) timing.firstFrameMs = since();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    timing.exitMs = since();
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || timing.firstFrameMs < 0) return {};
  return timing;
}

void Measure(benchmark::State& state, std::vector<std::string> args, const std::string& markFlag) {
  const std::filesystem::path mark = std::filesystem::temp_directory_path() / "updraft-startup-bench.mark";
  args.push_back(markFlag);
  args.push_back(mark.string());
  std::vector<double> first, exit, quit;
  for (auto _ : state) {
    const Timing t = TimeRun(args, mark);
    if (t.firstFrameMs < 0) {
      state.SkipWithError("the program failed (no display? run under xvfb-run)");
      return;
    }
    first.push_back(t.firstFrameMs);
    exit.push_back(t.exitMs);
    quit.push_back(t.exitMs - t.firstFrameMs);
    state.SetIterationTime(t.firstFrameMs / 1000);
  }
  std::sort(first.begin(), first.end());
  std::sort(exit.begin(), exit.end());
  state.counters["median_ms"] = first[first.size() / 2];
  state.counters["median_exit_ms"] = exit[exit.size() / 2];
  // From the first frame (the run's quit) to the exit, run by run.
  std::sort(quit.begin(), quit.end());
  state.counters["median_quit_ms"] = quit[quit.size() / 2];
}

void BM_BareSdlWindowFirstFrame(benchmark::State& state) {
  Measure(state, {BARE_SDL_BINARY, "--frames", "1"}, "--mark");
}
BENCHMARK(BM_BareSdlWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_UpdraftWindowFirstFrame(benchmark::State& state) {
  const std::string dataDir = (std::filesystem::temp_directory_path() / "updraft-startup-bench").string();
  Measure(state, {UPDRAFT_BINARY, "--frames", "1", "--data-dir", dataDir, "--renderer", "software"}, "--dump");
}
BENCHMARK(BM_UpdraftWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
