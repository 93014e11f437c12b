// The long-play soak: 1,000 runs of the real game screen in one process (or as many as the first
// argument says), with real saves in a fresh data directory on a RAM disk. Prints the figures and
// every fault found; the exit status is 1 when a check failed. A second argument prints progress
// every that many runs; SOAK_HELD_FINGER=1 flies the held finger instead of the game's pilot.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameScreen.h"
#include "SoakRun.h"

int main(int argc, char** argv) {
  soak::Options options;
  if (argc > 1) options.runs = std::atoi(argv[1]);
  if (options.runs <= options.heapFromRun) {
    std::fprintf(stderr, "usage: soak [RUNS]  (RUNS above %d; 1000 by default)\n", options.heapFromRun);
    return 2;
  }
  options.progressEvery = argc > 2 ? std::atoi(argv[2]) : 100;
  const soak::Report r = soak::Run(options, std::getenv("SOAK_HELD_FINGER") ? std::function<std::unique_ptr<engine::Pilot>()>([] { return std::unique_ptr<engine::Pilot>(new soak::HeldFinger); }) : std::function<std::unique_ptr<engine::Pilot>()>(soak::MakePilot),
                                   bench::GameScreen::ScratchRoot());
  std::printf("runs                 %d in %.1f s (%lld frames, %.0f game s per wall s)\n", r.runs, r.wallSeconds,
              r.frames, static_cast<double>(r.frames) * soak::kFrame / r.wallSeconds);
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
  return ok ? 0 : 1;
}
