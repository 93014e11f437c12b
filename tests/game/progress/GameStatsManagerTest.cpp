/*
 * Exercises the statistics manager: it loads its counters from a file on creation, raises them
 * when the event hub announces booster hits, missile hits and completed levels, and rewrites the
 * file on each of those events. Tests raise the hub's events or call the manager's methods
 * directly, then compare the counters in memory or the stored GameStatsData. No frame is run in
 * between, so loading, counting, subscribing and saving all have to happen within the calls
 * themselves. The hub is static and shared, while engines belong to a test or a case.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/runtime/Prefs.h"
#include "game/progress/GameStatsManager.h"
#include "game/session/EventManager.h"
#include "game/progress/ProgressTestSupport.h"

namespace {

using game::EventManager;
using game::GameStatsData;
using game::GameStatsManager;
using progress_testing::Store;
using progress_testing::Stored;

class GameStatsManagerTest : public ::testing::Test {
 protected:
  GameStatsManager* AddManager(const char* name = "GameStatsManager") {
    return engine_.World().CreateObject(name)->AddComponent<GameStatsManager>();
  }

  testing_support::TestEngine engine_;
};

struct CountedEvent {
  const char* name;
  void (*raise)();
  GameStatsData expected;  // the file after one raise on a fresh manager
};

TEST_F(GameStatsManagerTest, EachEventCountsOnceAndRewritesTheFile) {
  // A booster hit raises two counters, the hits and the total boosts; a missile hit counts as a
  // crash. The other fields stay 0, so a counter raised by the wrong event fails the comparison.
  GameStatsData boost, missile, level;
  boost.powerUpHitCount = 1;
  boost.totalBoostCount = 1;
  missile.crashCount = 1;
  level.levelCompleteCount = 1;
  const CountedEvent cases[] = {
      {"OnPowerUpHit", &EventManager::IsPowerUpHit, boost},
      {"OnMissileHit", &EventManager::IsMissileHit, missile},
      {"OnLevelCompleted", &EventManager::OnLevelCompletedM, level},
  };
  for (const CountedEvent& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own engine, so counting starts at 0 and no stored file is carried over.
    testing_support::TestEngine fresh;
    GameStatsManager* stats = fresh.World().CreateObject("Stats")->AddComponent<GameStatsManager>();
    c.raise();
    const auto stored = Stored<GameStatsData>(*fresh);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, c.expected);
    EXPECT_EQ(stats->powerUpHitCount, c.expected.powerUpHitCount);
    EXPECT_EQ(stats->totalBoostCount, c.expected.totalBoostCount);
    EXPECT_EQ(stats->crashCount, c.expected.crashCount);
    EXPECT_EQ(stats->levelCompleteCount, c.expected.levelCompleteCount);
  }
}

// The stored booster hits are written but never read: after a relaunch they count from 0 again,
// while the counters since the last challenge reset carry on.
TEST_F(GameStatsManagerTest, LoadTakesEveryCounterButTheBoosterHits) {
  Store(*engine_, GameStatsData{1, 2, 3, 4, 5, 6, 7, 8});
  GameStatsManager* stats = AddManager();
  EXPECT_EQ(stats->m_gamesPlayed, 1);
  EXPECT_EQ(stats->m_totalCoinsCollected, 2);
  EXPECT_EQ(stats->m_totalScores, 3);
  EXPECT_EQ(stats->powerUpHitCount, 0);
  EXPECT_EQ(stats->m_totalAmountSpent, 5);
  EXPECT_EQ(stats->totalBoostCount, 6);
  EXPECT_EQ(stats->crashCount, 7);
  EXPECT_EQ(stats->levelCompleteCount, 8);

  // The hit makes the booster hits 0 + 1 = 1, not 4 + 1, while the total boosts go from 6 to 7;
  // the save then overwrites the stored 4.
  EventManager::IsPowerUpHit();
  EXPECT_EQ(Stored<GameStatsData>(*engine_), (GameStatsData{1, 2, 3, 1, 5, 7, 7, 8}));
}

TEST_F(GameStatsManagerTest, AMissingOrDamagedFileLeavesEveryCounterAtZero) {
  for (bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged" : "missing");
    testing_support::TestEngine fresh;
    if (damaged) progress_testing::StoreDamaged(*fresh, game::GameStatsDataFileName);
    GameStatsManager* stats = fresh.World().CreateObject("Stats")->AddComponent<GameStatsManager>();
    EXPECT_EQ((GameStatsData{stats->m_gamesPlayed, stats->m_totalCoinsCollected, stats->m_totalScores,
                             stats->powerUpHitCount, stats->m_totalAmountSpent, stats->totalBoostCount,
                             stats->crashCount, stats->levelCompleteCount}),
              GameStatsData{});
  }
}

TEST_F(GameStatsManagerTest, NothingIsCountedWhileDisabledAndOnceAgainWhenReEnabled) {
  GameStatsManager* stats = AddManager();
  // Disabling takes effect at once, without a frame, so nothing is counted and the file is not
  // even created.
  stats->SetEnabled(false);
  EventManager::IsPowerUpHit();
  EventManager::IsMissileHit();
  EventManager::OnLevelCompletedM();
  EXPECT_EQ(stats->totalBoostCount + stats->crashCount + stats->levelCompleteCount, 0);
  EXPECT_FALSE(engine_->Data().Exists(game::GameStatsDataFileName));

  stats->SetEnabled(true);
  EventManager::IsPowerUpHit();
  EventManager::IsMissileHit();
  EventManager::OnLevelCompletedM();
  EXPECT_EQ(stats->totalBoostCount, 1) << "subscribed once, not twice";
  EXPECT_EQ(stats->crashCount, 1);
  EXPECT_EQ(stats->levelCompleteCount, 1);
}

// The hub's lists live for the whole program; a manager gone with its screen must leave them.
TEST_F(GameStatsManagerTest, DestroyingTheManagerUnsubscribesItFromAllThreeEvents) {
  // Other subscribers may already be on these static lists, so each count is compared with its
  // value from before the manager was created.
  const std::size_t before[] = {EventManager::OnPowerUpHit.Count(), EventManager::OnMissileHit.Count(),
                                EventManager::OnLevelCompleted.Count()};
  GameStatsManager* stats = AddManager();
  EXPECT_EQ(EventManager::OnPowerUpHit.Count(), before[0] + 1);
  EXPECT_EQ(EventManager::OnMissileHit.Count(), before[1] + 1);
  EXPECT_EQ(EventManager::OnLevelCompleted.Count(), before[2] + 1);

  engine_.World().Destroy(&stats->GetGameObject());
  EXPECT_EQ(EventManager::OnPowerUpHit.Count(), before[0]);
  EXPECT_EQ(EventManager::OnMissileHit.Count(), before[1]);
  EXPECT_EQ(EventManager::OnLevelCompleted.Count(), before[2]);
}

// Unlike the gold account, a second manager is not removed: Instance points to the newest, and
// both stay subscribed, so one missile hit raises the crash count of each to 1.
TEST_F(GameStatsManagerTest, ALaterManagerTakesOverTheInstanceAndBothKeepCounting) {
  GameStatsManager* first = AddManager("First");
  GameStatsManager* second = AddManager("Second");
  EXPECT_EQ(GameStatsManager::Instance.Get(), second);
  EXPECT_FALSE(first->GetGameObject().IsDestroyed()) << "no duplicate test: the first one stays";
  EventManager::IsMissileHit();
  EXPECT_EQ(first->crashCount, 1);
  EXPECT_EQ(second->crashCount, 1);
}

TEST_F(GameStatsManagerTest, PlayCountIsStoredUnderItsKeyAndSavedWhileAmountSpentWaitsForTheNextSave) {
  Store(*engine_, GameStatsData{9, 0, 0, 0, 0, 0, 0, 0});
  GameStatsManager* stats = AddManager();
  // The amount changes in memory only. The file catches up when IncreasePlayCount raises the games
  // played from 9 to 10 and writes the whole record, 250 included.
  stats->AddToAmountSpent(250);
  EXPECT_EQ(stats->m_totalAmountSpent, 250);
  EXPECT_EQ(Stored<GameStatsData>(*engine_)->m_totalAmountSpent, 0) << "AddToAmountSpent saves nothing";

  stats->IncreasePlayCount();
  EXPECT_EQ(stats->m_gamesPlayed, 10);
  EXPECT_EQ(engine::Prefs::GetInt("PlayCount"), 10);
  const auto stored = Stored<GameStatsData>(*engine_);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->m_gamesPlayed, 10);
  EXPECT_EQ(stored->m_totalAmountSpent, 250);
}

// A challenge reset clears the three counts the challenges measure and keeps the lifetime ones.
TEST_F(GameStatsManagerTest, AChallengeResetClearsItsThreeCountsAndSaves) {
  Store(*engine_, GameStatsData{3, 4, 5, 6, 7, 8, 9, 10});
  GameStatsManager* stats = AddManager();
  // Boosts, crashes and completed levels go from 8, 9 and 10 to 0; games played, coins, scores and
  // amount spent keep 3, 4, 5 and 7.
  stats->ResetChallengeCounts();
  EXPECT_EQ(stats->totalBoostCount, 0);
  EXPECT_EQ(stats->crashCount, 0);
  EXPECT_EQ(stats->levelCompleteCount, 0);
  // The booster hits are not read back from the file, so they are written as 0.
  EXPECT_EQ(Stored<GameStatsData>(*engine_), (GameStatsData{3, 4, 5, 0, 7, 0, 0, 0}));
}

}  // namespace
