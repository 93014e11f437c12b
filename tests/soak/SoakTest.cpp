// The soak's short form: fifty runs of the real game screen in one process, through every band of
// levels, with real saves. The full form is bench/soak.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "../../bench/SoakRun.h"
#include "engine/storage/DirectoryLock.h"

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

// A soak counts every save in its directory as its own: two soaks on one directory read each
// other's gold, challenges and gliders, and their gold checks fail for no fault of the game.
class SoakDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_); }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  const std::string name_ = "updraft-soak-held-" + std::to_string(::getpid());
  const std::filesystem::path dir_ = ScratchRoot() / name_;
};

TEST_F(SoakDirectoryTest, ASecondSoakOnAHeldDirectoryPlaysNothingAndTouchesNoFile) {
  std::ofstream(dir_ / "coinAccounts.dat") << "the first soak's gold";
  engine::DirectoryLock::Refusal refusal;
  const auto running = engine::DirectoryLock::Take(dir_, refusal);
  ASSERT_TRUE(running) << refusal.reason;

  soak::Options options;
  options.runs = 11;
  options.scratchName = name_;
  const soak::Report r = soak::Run(options, soak::MakePilot, ScratchRoot());

  EXPECT_EQ(r.runs, 0);
  EXPECT_EQ(r.faults, (std::vector<std::string>{"data directory: '" + dir_.string() + "' is in use by another soak"}));
  std::ifstream kept(dir_ / "coinAccounts.dat");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "the first soak's gold");
}

}  // namespace
