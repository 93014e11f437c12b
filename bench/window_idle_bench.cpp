// The processor time the window build takes while the player is not playing: paused (the pause
// panel shown, the window focused), unfocused, minimised, and on screens that are only looked at:
// the glider screen, where nothing moves, and the start screen with its falling stars; and, beside
// them, flight (the built-in pilot flying a run at level 1), where everything moves. Each case
// runs the real game with SDL's software renderer and its own pacing, puts it in that state as a
// window manager or a player would (xdotool: the focus, unmapping the window as minimising does),
// lets it settle and then reads the processor time of all its threads over a few seconds. Needs a
// display and xdotool: run it under `xvfb-run -a -s "-screen 0 720x1280x24"`. The goal: under 2 %
// of a core paused, unfocused and minimised, at most 5 % on every screen but flight, at most 10 % in
// flight.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "SpawnQuiet.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kMeasured = 5s;


std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out.substr(0, out.find('\n'));
}

// Nanoseconds of processor time used so far by every thread of the process.
double CpuNanoseconds(pid_t pid) {
  double total = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double ns = 0;
    if (in >> ns) total += ns;
  }
  return total;
}

enum class Put { Focused, Unfocused, Minimised };

void Measure(benchmark::State& state, std::vector<std::string> game, Put put, std::chrono::milliseconds settle) {
  if (Output("command -v xdotool").empty() || !std::getenv("DISPLAY")) {
    state.SkipWithError("needs a display and xdotool (run under xvfb-run)");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / "updraft-idle-bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::string> args = {UPDRAFT_BINARY, "--renderer", "software", "--seconds", "40",
                                   "--data-dir", (dir / "player").string()};
  for (std::string& a : game) {
    if (a.rfind("script:", 0) == 0) {
      std::ofstream(dir / "script.txt") << a.substr(7);
      a = (dir / "script.txt").string();
    }
    args.push_back(a);
  }
  double percent = 0;
  for (auto _ : state) {
    const pid_t pid = bench::SpawnQuiet(args);
    if (pid < 0) {
      state.SkipWithError("the game did not start");
      return;
    }
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
      std::this_thread::sleep_for(100ms);
      window = Output("xdotool search --pid " + std::to_string(pid));
    }
    if (window.empty()) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      state.SkipWithError("the game's window did not appear");
      return;
    }
    Output("xdotool windowfocus --sync " + window);
    // The focus to the root window: the game's window loses it, as when the player clicks elsewhere.
    if (put == Put::Unfocused) Output("xdotool windowfocus " + Output("xwininfo -root | awk '/Window id/ {print $4}'"));
    if (put == Put::Minimised) Output("xdotool windowunmap " + window);
    std::this_thread::sleep_for(settle);
    const double before = CpuNanoseconds(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);
    const double used = CpuNanoseconds(pid) - before;
    const double wall = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    percent = 100 * used / wall;
    state.SetIterationTime(wall / 1e9);
  }
  state.counters["cpu_percent"] = percent;
}

const std::string kStartAndPause = "script:wait 2\ntap TapToStart\nframes 30\ntap PauseButton\nwait 600\n";

void BM_CpuPaused(benchmark::State& s) { Measure(s, {"--script", kStartAndPause}, Put::Focused, 4000ms); }
void BM_CpuUnfocused(benchmark::State& s) { Measure(s, {}, Put::Unfocused, 1500ms); }
void BM_CpuMinimised(benchmark::State& s) { Measure(s, {}, Put::Minimised, 1500ms); }
void BM_CpuGliderScreen(benchmark::State& s) { Measure(s, {"--screen", "Skins"}, Put::Focused, 1500ms); }
void BM_CpuStartScreen(benchmark::State& s) { Measure(s, {}, Put::Focused, 1500ms); }
// Measured from a second into the run on.
void BM_CpuFlight(benchmark::State& s) {
  Measure(s, {"--autoplay", "--script", "script:wait 2\ntap TapToStart\nwait 600\n"}, Put::Focused, 3000ms);
}
BENCHMARK(BM_CpuPaused)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CpuUnfocused)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CpuMinimised)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CpuGliderScreen)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CpuStartScreen)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CpuFlight)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
