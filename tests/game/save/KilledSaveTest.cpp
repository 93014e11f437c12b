/*
 * Kills processes in the middle of saving, over and over in one temporary directory, and reports
 * each fault found as a failure.
 */
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/KilledSaves.h"

namespace {

// A few hundred kills at random moments of saving; bench/killed_saves runs thousands.
TEST(KilledSaveTest, EveryKillLeavesTheOldOrTheNewRecordAndNoTemporaryAtTheNextStart) {
  testing_support::TempDir temp;
  const auto outcome = testing_support::KilledSaves::Run(temp.Path(), 300, 1414);
  EXPECT_EQ(outcome.kills, 300);
  for (const std::string& fault : outcome.faults) ADD_FAILURE() << fault;
  // An empty fault list means little unless kills really hit saves, so these counts must exceed
  // zero.
  EXPECT_GT(outcome.generations, 0) << "no child finished a save";
  EXPECT_GT(outcome.leftTemporaries, 0) << "no kill landed inside a write";
  EXPECT_GT(outcome.interruptedWrites, 0) << "no kill landed between two saves' writes";
}

}  // namespace
