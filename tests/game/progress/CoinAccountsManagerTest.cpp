/*
 * Checks how the gold account moves its three counters between memory and its file. Creating the
 * component loads the file at once, and the first frame then sets the run's gold to zero. From
 * there on the counters change in memory until a save writes them, which the last test shows by
 * reloading a screen without saving. A missing or damaged file gives zeros, and a second account
 * gives way to the first.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/ProgressTestSupport.h"

namespace {

using game::CoinAccountsManager;
using game::GoldAmount;
using progress_testing::Store;
using progress_testing::Stored;

class CoinAccountsManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { progress_testing::RegisterAll(); }

  // The loading happens while the component is being added, so callers can read the counters
  // before any frame has run. The stored file must be in place before this call.
  CoinAccountsManager* AddManager(const char* name = "CoinAccountsManager") {
    return engine_.World().CreateObject(name)->AddComponent<CoinAccountsManager>();
  }

  testing_support::TestEngine engine_;
};

TEST_F(CoinAccountsManagerTest, CreationLoadsAllThreeAndTheFirstFrameStartsTheRunAtZeroGold) {
  // Three different numbers, so a counter loaded from the wrong place would be noticed.
  Store(*engine_, GoldAmount{40, 7, 12});
  CoinAccountsManager* gold = AddManager();
  EXPECT_EQ(gold->goldCount, 40);
  EXPECT_EQ(gold->currentGold, 7) << "read back at creation";
  EXPECT_EQ(gold->currentTotalGold, 12);
  engine_.Frames(1);
  EXPECT_EQ(gold->goldCount, 40);
  EXPECT_EQ(gold->currentGold, 0) << "the stored run gold belongs to an earlier run";
  EXPECT_EQ(gold->currentTotalGold, 12);
}

TEST_F(CoinAccountsManagerTest, AMissingOrDamagedFileStartsFromZero) {
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    // Every turn gets an engine of its own, so the damaged file cannot reach the other case.
    testing_support::TestEngine fresh;
    if (damaged) progress_testing::StoreDamaged(*fresh, game::GoldAmountFileName);
    CoinAccountsManager* gold = fresh.World().CreateObject("Gold")->AddComponent<CoinAccountsManager>();
    EXPECT_EQ((GoldAmount{gold->goldCount, gold->currentGold, gold->currentTotalGold}), GoldAmount{});
    if (damaged) {
      // The other two counters stayed at zero, so the file must now read 3, 0, 0.
      gold->goldCount = 3;
      gold->Save();
      EXPECT_EQ(Stored<GoldAmount>(*fresh), (GoldAmount{3, 0, 0})) << "the next save replaces the damaged file";
    }
  }
}

TEST_F(CoinAccountsManagerTest, SaveWritesTheThreeCountersInTheirOrder) {
  CoinAccountsManager* gold = AddManager();
  // The first frame zeroes the run's gold, so it has to be over before the counters are filled in.
  engine_.Frames(1);
  gold->goldCount = 17;
  gold->currentGold = 5;
  gold->currentTotalGold = 9;
  gold->Save();
  EXPECT_EQ(Stored<GoldAmount>(*engine_), (GoldAmount{17, 5, 9}));
}

// The first account stays the shared instance; the newcomer's whole object is destroyed, not just
// its component, and without waiting for a frame.
TEST_F(CoinAccountsManagerTest, ASecondAccountRemovesItsOwnObject) {
  CoinAccountsManager* first = AddManager("First");
  CoinAccountsManager* second = AddManager("Second");
  EXPECT_EQ(CoinAccountsManager::Instance.Get(), first);
  EXPECT_TRUE(second->GetGameObject().IsDestroyed());
  EXPECT_FALSE(first->GetGameObject().IsDestroyed());
}

// Gold picked up is only credited in memory; leaving the screen without one of the saves (crash,
// level completion, reward, purchase, challenge reset) loses it.
TEST_F(CoinAccountsManagerTest, GoldThatWasNeverSavedIsGoneAtTheNextScreenLoad) {
  engine::DataLibrary library;
  library.AddScreen("Run", {{"objects", {{{"name", "Gold"}, {"components", {{{"type", "CoinAccountsManager"}}}}}}}});
  testing_support::TestEngine run(std::move(library));
  Store(*run, GoldAmount{30, 0, 4});
  run->LoadNow("Run");
  run.Frames(1);
  // Seven pieces take the count from 30 to 37 and the total from 4 to 11, in memory only.
  for (int piece = 0; piece < 7; ++piece) {
    ++CoinAccountsManager::Instance->goldCount;
    ++CoinAccountsManager::Instance->currentGold;
    ++CoinAccountsManager::Instance->currentTotalGold;
  }
  // No save comes before this load, so the new account reads the old file again: 30 and 4.
  run->LoadNow("Run");
  // Fatal on purpose, since the lines below go through the instance.
  ASSERT_TRUE(CoinAccountsManager::Instance);
  EXPECT_EQ(CoinAccountsManager::Instance->goldCount, 30);
  EXPECT_EQ(CoinAccountsManager::Instance->currentTotalGold, 4);
  EXPECT_EQ(Stored<GoldAmount>(*run), (GoldAmount{30, 0, 4}));
}

}  // namespace
