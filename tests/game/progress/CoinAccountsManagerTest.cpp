/*
 * Covers the gold account: three counters for spendable gold, the run's gold and the gold towards
 * the challenges, loaded from a file when the component is created and written back by some
 * operations only. Tests seed the file with Store, add the component or load a screen, act, and
 * compare the counters in memory or the stored GoldAmount. The order matters: the first frame sets
 * the run's gold to zero, so a test that wants another value assigns it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/session/EventManager.h"

namespace {

using game::CoinAccountsManager;
using game::GoldAmount;
using progress_testing::Store;
using progress_testing::Stored;

class CoinAccountsManagerTest : public ::testing::Test {
 protected:
  // Needed once before the tests: the screen loaded from data names its component by type, which
  // must be registered by then.
  static void SetUpTestSuite() { progress_testing::RegisterAll(); }

  CoinAccountsManager* AddManager(const char* name = "CoinAccountsManager") {
    return engine_.World().CreateObject(name)->AddComponent<CoinAccountsManager>();
  }

  testing_support::TestEngine engine_;
};

TEST_F(CoinAccountsManagerTest, CreationLoadsAllThreeAndTheFirstFrameStartsTheRunAtZeroGold) {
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
    // A new engine in each pass keeps the damaged file and the account of one pass out of the
    // other.
    testing_support::TestEngine fresh;
    if (damaged) progress_testing::StoreDamaged(*fresh, game::GoldAmountFileName);
    CoinAccountsManager* gold = fresh.World().CreateObject("Gold")->AddComponent<CoinAccountsManager>();
    EXPECT_EQ((GoldAmount{gold->goldCount, gold->currentGold, gold->currentTotalGold}), GoldAmount{});
    if (damaged) {
      gold->goldCount = 3;
      gold->Save();
      EXPECT_EQ(Stored<GoldAmount>(*fresh), (GoldAmount{3, 0, 0})) << "the next save replaces the damaged file";
    }
  }
}

// Three different numbers are used so that two counters swapped in the file would not go
// unnoticed.
TEST_F(CoinAccountsManagerTest, SaveWritesTheThreeCountersInTheirOrder) {
  CoinAccountsManager* gold = AddManager();
  engine_.Frames(1);
  gold->goldCount = 17;
  gold->currentGold = 5;
  gold->currentTotalGold = 9;
  gold->Save();
  EXPECT_EQ(Stored<GoldAmount>(*engine_), (GoldAmount{17, 5, 9}));
}

// The first account wins and the later one destroys the whole object it sits on, so anything else
// on that object goes with it.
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
  // Seven pieces bring the counters to 37 spendable and 11 towards the challenges, in memory only;
  // the second load reads 30 and 4 again.
  for (int piece = 0; piece < 7; ++piece) CoinAccountsManager::Instance->CollectPiece();
  run->LoadNow("Run");
  // The old screen's account must have given up the instance before the new one is created, or the
  // new one would remove itself as a duplicate.
  ASSERT_TRUE(CoinAccountsManager::Instance);
  EXPECT_EQ(CoinAccountsManager::Instance->goldCount, 30);
  EXPECT_EQ(CoinAccountsManager::Instance->currentTotalGold, 4);
  EXPECT_EQ(Stored<GoldAmount>(*run), (GoldAmount{30, 0, 4}));
}

// Each operation from a balance of 17 spendable, 5 of the run and 9 towards the challenges: what
// the counters become, and whether the account is saved.
TEST_F(CoinAccountsManagerTest, EachOperationChangesItsCountersAndSavesWhenItShould) {
  struct Case {
    const char* name;
    void (*apply)(CoinAccountsManager&);
    GoldAmount after;
    bool saved;
  };
  // Only a collected piece moves all three counters. Credit and Spend touch the spendable gold
  // alone: 17 + 25 gives 42, 17 - 17 gives 0, and a price of 18 is refused without a change or a
  // save.
  const Case cases[] = {
      {"a piece collected", [](CoinAccountsManager& a) { a.CollectPiece(); }, {18, 6, 10}, false},
      {"a reward", [](CoinAccountsManager& a) { a.Credit(25); }, {42, 5, 9}, true},
      {"a purchase", [](CoinAccountsManager& a) { EXPECT_TRUE(a.Spend(10)); }, {7, 5, 9}, true},
      {"a purchase of all of it", [](CoinAccountsManager& a) { EXPECT_TRUE(a.Spend(17)); }, {0, 5, 9}, true},
      {"a purchase beyond it", [](CoinAccountsManager& a) { EXPECT_FALSE(a.Spend(18)); }, {17, 5, 9}, false},
      {"a challenge reset", [](CoinAccountsManager& a) { a.ResetChallengeTotal(); }, {17, 5, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine fresh;
    // The run's gold is stored as 0 and set to 5 only in memory after the first frame, so the file
    // shows whether an operation saved: it holds {17, 0, 9} until then.
    const GoldAmount before{17, 0, 9};
    Store(*fresh, before);
    CoinAccountsManager* gold = fresh.World().CreateObject("Gold")->AddComponent<CoinAccountsManager>();
    fresh.Frames(1);
    gold->currentGold = 5;
    c.apply(*gold);
    EXPECT_EQ((GoldAmount{gold->goldCount, gold->currentGold, gold->currentTotalGold}), c.after);
    EXPECT_EQ(Stored<GoldAmount>(*fresh), c.saved ? c.after : before);
  }
}

// The registered account credits the craft's pieces and saves on its crash; a second account
// hears nothing, and a destroyed one leaves the hub.
TEST_F(CoinAccountsManagerTest, OnlyTheRegisteredAccountHearsTheCraftUntilItIsDestroyed) {
  using game::EventManager;
  const std::size_t pieces = EventManager::OnGoldCollected.Count();
  const std::size_t crashes = EventManager::OnCrashed.Count();
  CoinAccountsManager* gold = AddManager("First");
  AddManager("Second");
  engine_.Frames(1);
  EXPECT_EQ(EventManager::OnGoldCollected.Count(), pieces + 1);
  EXPECT_EQ(EventManager::OnCrashed.Count(), crashes + 1);

  EventManager::OnGoldCollected.Raise();
  EventManager::OnGoldCollected.Raise();
  EXPECT_EQ((GoldAmount{gold->goldCount, gold->currentGold, gold->currentTotalGold}), (GoldAmount{2, 2, 2}));
  EXPECT_FALSE(Stored<GoldAmount>(*engine_)) << "a piece is not saved by itself";
  EventManager::OnCrashed.Raise();
  EXPECT_EQ(Stored<GoldAmount>(*engine_), (GoldAmount{2, 2, 2}));

  engine::Destroy(&gold->GetGameObject());
  engine_.Frames(1);
  EXPECT_EQ(EventManager::OnGoldCollected.Count(), pieces);
  EXPECT_EQ(EventManager::OnCrashed.Count(), crashes);
  EventManager::OnGoldCollected.Raise();  // reaches no account that is gone
}

}  // namespace
