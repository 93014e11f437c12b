// Peak memory (the peak resident set, VmHWM) of the window build beside a bare SDL2 window with the
// same renderer at the same size, 540 x 960; SDL's software renderer (what the game picks where the
// only GL is a software one), then the accelerated one (under Xvfb, Mesa's llvmpipe):
//   - the bare SDL2 program (window_bare_sdl, SDL2 alone) presenting at 60 Hz for a few seconds;
//   - the same bare window in a program that loads the libraries the game links and starts them
//     as the game does (window_bare_sdl_libraries: a font found through fontconfig and opened with
//     SDL2_ttf, the audio device opened with SDL2_mixer, one drawing with Cairo): the floor those
//     libraries set before the game does anything of its own, and the yardstick of the goals;
//   - the game: a player on level 65 starts a run and the built-in pilot flies it for a minute of
//     game time, with sound (SDL's dummy audio driver, so effects and music are made);
//   - the game left on its start screen for as long as the bare window runs;
// and the bare window, the play and the start screen again with the accelerated renderer.
// Needs a display: run it under `xvfb-run -a -s "-screen 0 720x1280x24"`. The goal: the game at
// most 1.2 times the bare window with the game's libraries on the start screen, 1.3 times in play.
// Beside each peak, where the resident memory was when it was largest (the program's maps read
// every 50 ms): the heap and anonymous maps (the game's data, textures and sounds), the program's
// own file, the libraries' files, and memory shared with the X server (the window's picture).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "SpawnQuiet.h"

#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveFiles.h"

namespace {

namespace fs = std::filesystem;

// Resident KiB of a running program by kind of map.
struct Resident {
  double heap = 0, program = 0, libraries = 0, shared = 0;
  double Total() const { return heap + program + libraries + shared; }
};

// The resident set of process `pid` now, by kind of map; all zero once it is gone.
Resident ResidentOf(pid_t pid) {
  Resident out;
  const std::string proc = "/proc/" + std::to_string(pid);
  std::error_code ec;
  const std::string program = fs::read_symlink(proc + "/exe", ec).string();
  std::ifstream smaps(proc + "/smaps");
  double* kind = &out.heap;
  for (std::string line; std::getline(smaps, line);) {
    if (line.empty()) continue;
    if (line.rfind("Rss:", 0) == 0) {
      *kind += std::strtod(line.c_str() + 4, nullptr);
      continue;
    }
    // A map's first line: "start-end perms offset dev inode [path]"; field lines start with a name
    // and a colon.
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || line.find('-') > space) continue;
    std::size_t at = space;
    for (int field = 0; field < 4 && at != std::string::npos; ++field) at = line.find(' ', at + 1);
    const std::size_t start = at == std::string::npos ? std::string::npos : line.find_first_not_of(' ', at);
    const std::string path = start == std::string::npos ? "" : line.substr(start);
    if (path.empty() || path[0] == '[') kind = &out.heap;  // [heap], [stack], anonymous maps
    else if (path == program) kind = &out.program;
    else if (path.rfind("/SYSV", 0) == 0 || path.rfind("/dev/shm/", 0) == 0 || path.rfind("/memfd:", 0) == 0)
      kind = &out.shared;
    else kind = &out.libraries;
  }
  return out;
}

struct Peak {
  double kib = -1;  // the peak resident set (VmHWM), negative when the program failed
  Resident largest;  // the maps at the largest resident set seen
};

Peak PeakOf(const std::vector<std::string>& args) {
  Peak peak;
  const pid_t pid = bench::SpawnQuiet(args);
  if (pid <= 0) return peak;
  int status = -1;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (const Resident now = ResidentOf(pid); now.Total() > peak.largest.Total()) peak.largest = now;
    usleep(50 * 1000);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) peak.kib = static_cast<double>(usage.ru_maxrss);
  return peak;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args) {
  Peak peak;
  for (auto _ : state) {
    peak = PeakOf(args);
    if (peak.kib < 0) {
      state.SkipWithError("the program failed (no display? run under xvfb-run)");
      return;
    }
  }
  state.counters["peak_mib"] = peak.kib / 1024;
  state.counters["heap_mib"] = peak.largest.heap / 1024;
  state.counters["program_mib"] = peak.largest.program / 1024;
  state.counters["libraries_mib"] = peak.largest.libraries / 1024;
  state.counters["shared_mib"] = peak.largest.shared / 1024;
}

void BM_PeakBareSdlWindow(benchmark::State& state) { Measure(state, {BARE_SDL_BINARY, "--seconds", "5"}); }
BENCHMARK(BM_PeakBareSdlWindow)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PeakBareSdlWindowWithTheGamesLibraries(benchmark::State& state) {
  Measure(state, {BARE_SDL_LIBRARIES_BINARY, "--seconds", "5"});
}
BENCHMARK(BM_PeakBareSdlWindowWithTheGamesLibraries)->Unit(benchmark::kSecond)->Iterations(1);

// A player on level 65 whose run the pilot flies for a minute of game time, with `renderer`.
void PeakOfPlay(benchmark::State& state, const std::string& renderer) {
  const fs::path dir = fs::temp_directory_path() / "updraft-memory-bench";
  fs::remove_all(dir);
  fs::create_directories(dir / "player");
  {
    auto player = engine::DataDirectory::Open(dir / "player");
    if (!player || !game::WriteSaveFile(*player, game::LevelData{65, 0, 0})) {
      state.SkipWithError("the player's save could not be written");
      return;
    }
    engine::PreferenceStore prefs(dir / "player" / "prefs.dat");
    prefs.SetInt(game::PrefKeys::Levels, game::PrefKeys::MarkerValue);
  }
  std::ofstream(dir / "script.txt") << "wait 3\ntap TapToStart\nwait 60\n";
  Measure(state, {UPDRAFT_BINARY, "--renderer", renderer, "--fps", "60", "--seed", "7", "--autoplay", "--data-dir",
                  (dir / "player").string(), "--script", (dir / "script.txt").string()});
}

// The game left on its start screen for as long as the bare window runs, with `renderer`.
void PeakOnTheStartScreen(benchmark::State& state, const std::string& renderer) {
  const fs::path dir = fs::temp_directory_path() / "updraft-memory-bench-start";
  fs::remove_all(dir);
  Measure(state, {UPDRAFT_BINARY, "--renderer", renderer, "--seconds", "5", "--data-dir", dir.string()});
}

void BM_PeakGameInWindow(benchmark::State& state) { PeakOfPlay(state, "software"); }
BENCHMARK(BM_PeakGameInWindow)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PeakGameInWindowOnItsStartScreen(benchmark::State& state) { PeakOnTheStartScreen(state, "software"); }
BENCHMARK(BM_PeakGameInWindowOnItsStartScreen)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PeakBareSdlWindowAccelerated(benchmark::State& state) {
  Measure(state, {BARE_SDL_BINARY, "--accelerated", "--seconds", "5"});
}
BENCHMARK(BM_PeakBareSdlWindowAccelerated)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PeakGameInWindowAccelerated(benchmark::State& state) { PeakOfPlay(state, "accelerated"); }
BENCHMARK(BM_PeakGameInWindowAccelerated)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PeakGameInWindowOnItsStartScreenAccelerated(benchmark::State& state) {
  PeakOnTheStartScreen(state, "accelerated");
}
BENCHMARK(BM_PeakGameInWindowOnItsStartScreenAccelerated)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // Sound is made and played as on a machine with a sound device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
