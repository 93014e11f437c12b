// The soak's short form: fifty runs of the real game screen in one process, through every band of
// levels, with real saves. The full form is bench/soak.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "../../bench/SoakRun.h"

namespace {

std::filesystem::path ScratchRoot() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

TEST(Soak, FiftyRunsKeepSavesDeathsGoldAndHeapConsistent) {
  soak::Options options;
  options.runs = 50;
  options.scratchName = "updraft-soak-test-" + std::to_string(::getpid());
  const soak::Report r = soak::Run(options, soak::MakePilot, ScratchRoot());

  EXPECT_EQ(r.runs, options.runs);
  EXPECT_TRUE(r.faults.empty()) << ::testing::PrintToString(r.faults);
  // Every band was flown, most of them reached through the save records.
  for (int b = 0; b < soak::kBandCount; ++b) EXPECT_GT(r.runsPerBand[b], 0) << "band " << b;
  EXPECT_GT(r.levelsSet, 0);
  // The runs were decided by play, not by the frame limit.
  EXPECT_EQ(r.undecided, 0);
  EXPECT_EQ(r.deathCount, r.gameOvers);
  EXPECT_LE(r.heapLast - r.heapFrom, 1 << 20);
  if (r.faults.empty()) std::filesystem::remove_all(ScratchRoot() / options.scratchName);
}

}  // namespace
