// The long-play soak: 1,000 runs of the real game screen in one process (or as many as RUNS says),
// with real saves in a fresh data directory on a RAM disk. Prints the figures and every fault
// found; the exit status is 1 when a check failed, 2 for a wrong flag.
//
//   soak [RUNS] [--seed N] [--dir NAME] [--progress N]
//
// --seed seeds the game's random numbers (1 by default); --dir names the data directory under the
// RAM disk (by default updraft-soak-PID, removed when the soak passes; a named one is kept), which
// no other soak may hold at the same time; --progress prints a line every N runs (100 by default,
// 0 for none). SOAK_HELD_FINGER=1 flies the held finger
// instead of the game's pilot.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include <unistd.h>

#include "GameScreen.h"
#include "SoakRun.h"

namespace {

std::optional<long long> Number(const char* text, long long low, long long high) {
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return std::nullopt;
  return value;
}

int Usage(const char* problem) {
  std::fprintf(stderr, "soak: %s\nusage: soak [RUNS] [--seed N] [--dir NAME] [--progress N]  (RUNS above 10; 1000 by default)\n",
               problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  soak::Options options;
  options.progressEvery = 100;
  options.scratchName = "updraft-soak-" + std::to_string(::getpid());
  bool runsGiven = false;
  bool dirGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--seed" && hasValue) {
      const auto seed = Number(argv[++i], 0, std::numeric_limits<std::uint32_t>::max());
      if (!seed) return Usage("--seed needs a number from 0 to 4294967295");
      options.seed = static_cast<std::uint32_t>(*seed);
    } else if (arg == "--dir" && hasValue) {
      options.scratchName = argv[++i];
      dirGiven = true;
      if (options.scratchName.empty() || options.scratchName.find('/') != std::string::npos ||
          options.scratchName == "." || options.scratchName == "..") {
        return Usage("--dir needs a plain directory name");
      }
    } else if (arg == "--progress" && hasValue) {
      const auto every = Number(argv[++i], 0, std::numeric_limits<int>::max());
      if (!every) return Usage("--progress needs a number of runs");
      options.progressEvery = static_cast<int>(*every);
    } else if (!runsGiven && arg[0] != '-') {
      const auto runs = Number(arg.c_str(), options.heapFromRun + 1, std::numeric_limits<int>::max());
      if (!runs) return Usage("RUNS must be a number above 10");
      options.runs = static_cast<int>(*runs);
      runsGiven = true;
    } else {
      return Usage(("unknown or incomplete argument '" + arg + "'").c_str());
    }
  }
  std::function<std::unique_ptr<engine::Pilot>()> makePilot = soak::MakePilot;
  if (std::getenv("SOAK_HELD_FINGER")) makePilot = [] { return std::unique_ptr<engine::Pilot>(new soak::HeldFinger); };
  const soak::Report r = soak::Run(options, makePilot, bench::GameScreen::ScratchRoot());
  std::printf("seed                 %u, data in %s\n", options.seed,
              (bench::GameScreen::ScratchRoot() / options.scratchName).c_str());
  std::printf("runs                 %d in %.1f s (%lld frames, %.0f game s per wall s)\n", r.runs, r.wallSeconds,
              r.frames, r.wallSeconds > 0 ? static_cast<double>(r.frames) * soak::kFrame / r.wallSeconds : 0.0);
  std::printf("ends                 %d game overs, %d levels complete, %d crashes not declared over, %d undecided\n",
              r.gameOvers, r.completions, r.crashesOnly, r.undecided);
  std::printf("levels               set through the save records before %d runs; runs per band:", r.levelsSet);
  for (int b = 0; b < soak::kBandCount; ++b) std::printf(" %d-%d: %d", soak::kBands[b].first, soak::kBands[b].last, r.runsPerBand[b]);
  std::printf("\n");
  std::printf("DeathCount           %d\n", r.deathCount);
  std::printf("gliders bought       %d\n", r.gliderBought);
  std::printf("gold                 %d in the account = %lld saved run gold + %lld rewards - %lld purchases\n",
              r.finalGold, static_cast<long long>(r.savedRunGold), static_cast<long long>(r.rewards),
              static_cast<long long>(r.purchases));
  std::printf("live heap            run %d: %lld bytes, last run: %lld (%+lld), highest: %lld (%+lld)\n",
              options.heapFromRun, static_cast<long long>(r.heapFrom), static_cast<long long>(r.heapLast),
              static_cast<long long>(r.heapLast - r.heapFrom), static_cast<long long>(r.heapMax),
              static_cast<long long>(r.heapMax - r.heapFrom));
  constexpr long long kMiB = 1 << 20;
  bool ok = r.faults.empty();
  if (r.heapLast - r.heapFrom > kMiB) {
    std::printf("FAULT: the live heap grew by more than 1 MiB\n");
    ok = false;
  }
  for (const std::string& f : r.faults) std::printf("FAULT: %s\n", f.c_str());
  std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
  if (ok && !dirGiven) std::filesystem::remove_all(bench::GameScreen::ScratchRoot() / options.scratchName);
  return ok ? 0 : 1;
}
