#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/progress/ProgressTestSupport.h"
#include "game/progress/challenges/ChallengeWorld.h"
#include "game/session/EventManager.h"

namespace {

using challenge_testing::Challenge;
using challenge_testing::ChallengeWorld;
using game::ChallengeData;
using game::Challenges;
using game::ChallengeTotalsData;
using game::ChallengeTypes;
using game::GameStatsData;
using game::GoldAmount;
using progress_testing::Store;
using progress_testing::Stored;

class ChallengeManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { progress_testing::RegisterAll(); }
};

// One case per tracked type: what the player had when the challenge was reached, and the change
// that takes the measured value to `reach` above the base (the target exactly, or one past it).
struct TypeCase {
  const char* name;
  ChallengeTypes type;
  bool totalType;
  std::function<void(ChallengeWorld&)> before;            // the state at activation
  std::function<void(ChallengeWorld&, int reach)> after;  // the state `reach` later
};

const int kTarget = 5;

std::vector<TypeCase> TypeCases() {
  return {
      {"Coins", ChallengeTypes::Coins, false, [](ChallengeWorld& w) { w.gold->currentGold = 1; },
       [](ChallengeWorld& w, int reach) { w.gold->currentGold = 1 + reach; }},
      {"Score", ChallengeTypes::Score, false, [](ChallengeWorld& w) { w.level->distance = 40; },
       [](ChallengeWorld& w, int reach) { w.level->distance = 40 + reach; }},
      {"Games", ChallengeTypes::Games, true, [](ChallengeWorld& w) { w.tracker->m_currentTotalGamesDone = kTarget - 1; },
       [](ChallengeWorld& w, int reach) {
         w.tracker->m_currentTotalGamesDone += reach - kTarget;
         w.session->isGameOver = true;
       }},
      {"TotalCoins", ChallengeTypes::TotalCoins, true, [](ChallengeWorld& w) { w.gold->currentTotalGold = 2; },
       [](ChallengeWorld& w, int reach) { w.gold->currentTotalGold = reach; }},
      {"TotalScores", ChallengeTypes::TotalScores, true,
       [](ChallengeWorld& w) { w.tracker->m_currentTotalScoreDone = 2; },
       [](ChallengeWorld& w, int reach) { w.level->distance = reach - 2; }},
      {"TotalBoosts", ChallengeTypes::TotalBoosts, true, [](ChallengeWorld& w) { w.stats->totalBoostCount = 1; },
       [](ChallengeWorld& w, int reach) { w.stats->totalBoostCount = reach; }},
      {"Crash", ChallengeTypes::Crash, true, [](ChallengeWorld&) {},
       [](ChallengeWorld& w, int reach) { w.stats->crashCount = reach; }},
      {"CompleteLevel", ChallengeTypes::CompleteLevel, true, [](ChallengeWorld&) {},
       [](ChallengeWorld& w, int reach) { w.stats->levelCompleteCount = reach; }},
  };
}

// Each tracked type completes when its value reaches the target and also when it jumps past it
// (one step beyond, as two gold pieces in one frame would): the reward is paid through the HUD, the
// chain's flags are stored, and only total-type challenges clear the totals.
TEST_F(ChallengeManagerTest, EachTypeCompletesAtItsTargetAndPastIt) {
  for (const TypeCase& c : TypeCases()) {
    for (int reach : {kTarget, kTarget + 1}) {
      SCOPED_TRACE(std::string(c.name) + " reaching " + std::to_string(reach));
      std::vector<Challenges> chain = {Challenge(0, c.type, kTarget, 40), Challenge(1, ChallengeTypes::Coins, 3)};
      ChallengeWorld w(chain);
      w.Load();
      w.gold->goldCount = 100;
      w.gold->currentTotalGold = 9;
      c.before(w);
      w.StartAndActivate();
      ASSERT_EQ(w.tracker->activeChallenge, &chain[0]);
      EXPECT_FALSE(chain[0].m_isCompleted) << "nothing has changed since the activation";

      c.after(w, reach);
      w.Frames(1);
      EXPECT_TRUE(chain[0].m_isCompleted);
      EXPECT_FALSE(chain[1].m_isCompleted);
      EXPECT_TRUE(w.tracker->activeCompletedCheck);
      EXPECT_EQ(w.gold->goldCount, 140);
      EXPECT_EQ(w.coinEffect->text, "+40");
      EXPECT_EQ(w.completedBanner->text, "challenge 0");
      const auto stored = Stored<ChallengeData>(w.E());
      ASSERT_TRUE(stored);
      ASSERT_EQ(stored->challengesList.size(), 2u);
      EXPECT_EQ(stored->challengesList[0], (game::SaveChallengeItem{0, false, true, c.type}));
      EXPECT_EQ(stored->challengesList[1], (game::SaveChallengeItem{1, false, false, ChallengeTypes::Coins}));
      EXPECT_EQ(Stored<GoldAmount>(w.E())->goldCount, 140) << "the reward is saved at once";

      if (c.totalType) {
        EXPECT_EQ(w.gold->currentTotalGold, 0);
        EXPECT_EQ(w.stats->totalBoostCount + w.stats->crashCount + w.stats->levelCompleteCount, 0);
        EXPECT_EQ(Stored<ChallengeTotalsData>(w.E()), ChallengeTotalsData{});
        EXPECT_EQ(Stored<GameStatsData>(w.E())->crashCount, 0);
      } else {
        EXPECT_EQ(w.gold->currentTotalGold, 9);
        EXPECT_FALSE(Stored<ChallengeTotalsData>(w.E())) << "no reset after Coins or Score";
      }
    }
  }
}

TEST_F(ChallengeManagerTest, BelowItsTargetAChallengeStaysOpenAndBoostAndDodgeNeverComplete) {
  for (ChallengeTypes type :
       {ChallengeTypes::Coins, ChallengeTypes::TotalCoins, ChallengeTypes::Boost, ChallengeTypes::Dodge}) {
    SCOPED_TRACE(static_cast<int>(type));
    std::vector<Challenges> chain = {Challenge(0, type, kTarget)};
    ChallengeWorld w(chain);
    w.Load();
    w.StartAndActivate();
    ASSERT_EQ(w.tracker->activeChallenge, &chain[0]);
    w.gold->currentGold = kTarget - 1;
    w.gold->currentTotalGold = type == ChallengeTypes::TotalCoins ? kTarget - 1 : 1000;
    w.stats->totalBoostCount = 1000;
    w.Frames(5);
    EXPECT_FALSE(chain[0].m_isCompleted);
    EXPECT_FALSE(w.tracker->activeCompletedCheck);
    EXPECT_EQ(w.gold->goldCount, 0);
  }
}

// A total already above its target when its challenge comes up completes at once instead of
// blocking the chain for good.
TEST_F(ChallengeManagerTest, ATotalAlreadyPastItsTargetCompletesWhenReached) {
  std::vector<Challenges> chain = {Challenge(0, ChallengeTypes::TotalCoins, 50)};
  ChallengeWorld w(chain);
  w.Load();
  w.gold->currentTotalGold = 80;
  w.StartAndActivate();
  EXPECT_TRUE(chain[0].m_isCompleted);
  EXPECT_EQ(w.gold->currentTotalGold, 0);
}

TEST_F(ChallengeManagerTest, WithoutAHudAChallengeCompletesAndIsSavedButPaysNothing) {
  std::vector<Challenges> chain = {Challenge(0, ChallengeTypes::Coins, 2, 40)};
  ChallengeWorld w(chain, false);
  w.Load();
  w.gold->goldCount = 10;
  w.StartAndActivate();
  w.gold->currentGold = 2;
  w.Frames(1);
  EXPECT_TRUE(chain[0].m_isCompleted);
  EXPECT_EQ(w.gold->goldCount, 10);
  ASSERT_TRUE(Stored<ChallengeData>(w.E()));
  EXPECT_TRUE(Stored<ChallengeData>(w.E())->challengesList[0].isCompleted);
}

// 600 stored, target 1000. A run that ends at 300 stores 900 once; from then on the grown total is
// compared alone, so the run's 300 are not counted a second time (which would read 1200 and
// complete the challenge on distance never flown).
TEST_F(ChallengeManagerTest, TotalScoresCountsTheRunOnceAndStoresItOncePerLoad) {
  std::vector<Challenges> chain = {Challenge(0, ChallengeTypes::TotalScores, 1000)};
  ChallengeWorld w(chain);
  w.Load();
  Store(w.E(), ChallengeTotalsData{0, 0, 600, 0});
  w.Reload();
  EXPECT_EQ(w.tracker->m_currentTotalScoreDone, 600);
  w.StartAndActivate();
  w.level->distance = 300;
  w.Frames(1);
  EXPECT_FALSE(chain[0].m_isCompleted);
  w.session->isGameOver = true;
  w.Frames(3);
  EXPECT_EQ(w.tracker->m_currentTotalScoreDone, 900);
  EXPECT_EQ(Stored<ChallengeTotalsData>(w.E())->m_currentTotalScoreDone, 900);
  EXPECT_FALSE(chain[0].m_isCompleted);

  // A second end in the same load is not counted again, and the file is not written again.
  w.level->isLevelComplete = true;
  Store(w.E(), ChallengeTotalsData{0, 0, 123, 0});
  w.Frames(3);
  EXPECT_EQ(w.tracker->m_currentTotalScoreDone, 900);
  EXPECT_EQ(Stored<ChallengeTotalsData>(w.E())->m_currentTotalScoreDone, 123);

  // The next run starts from the stored total and completes when 900 + its distance reach 1000.
  Store(w.E(), ChallengeTotalsData{0, 0, 900, 0});
  w.Reload();
  w.StartAndActivate();
  w.level->distance = 99;
  w.Frames(1);
  EXPECT_FALSE(chain[0].m_isCompleted);
  w.level->distance = 100;
  w.Frames(1);
  EXPECT_TRUE(chain[0].m_isCompleted);
}

TEST_F(ChallengeManagerTest, GamesCountsOneFinishedRunPerLoadAcrossLoads) {
  std::vector<Challenges> chain = {Challenge(0, ChallengeTypes::Games, 3)};
  ChallengeWorld w(chain);
  w.Load();
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE(run);
    if (run > 1) w.Reload();
    EXPECT_EQ(w.tracker->m_currentTotalGamesDone, run - 1) << "read from the file of the last load";
    w.StartAndActivate();
    w.session->isGameOver = true;
    w.Frames(5);
  }
  EXPECT_TRUE(chain[0].m_isCompleted);
  EXPECT_EQ(Stored<ChallengeTotalsData>(w.E())->m_currentTotalGamesDone, 0) << "cleared by the completion";
}

// The first look runs 0.2 s after the load; from then on one look per frame. The start is seen by
// the look of the frame it happens in, and the challenge comes 0.2 s (12 frames) after that look.
TEST_F(ChallengeManagerTest, TheChallengeIsActivatedTwelveFramesAfterTheStartIsSeen) {
  std::vector<Challenges> chain = {Challenge(0, ChallengeTypes::Coins, 5)};
  ChallengeWorld w(chain);
  w.Load();
  w.Frames(30);
  EXPECT_EQ(w.tracker->activeChallenge, nullptr) << "no start, no challenge";
  w.gold->currentGold = 3;
  w.session->hasGameStarted = true;
  w.Frames(12);
  EXPECT_EQ(w.tracker->activeChallenge, nullptr);
  EXPECT_FALSE(w.banner->GetGameObject().ActiveSelf());
  w.Frames(1);
  ASSERT_EQ(w.tracker->activeChallenge, &chain[0]);
  EXPECT_TRUE(w.tracker->runOnce);
  EXPECT_EQ(w.tracker->coinChallengeCount, 8) << "the run's gold at activation plus the target";
  EXPECT_EQ(w.banner->text, "challenge 0");
  EXPECT_TRUE(w.banner->GetGameObject().ActiveSelf());
}

TEST_F(ChallengeManagerTest, ARunThatIsOverBeforeTheLookSeesItActivatesNothing) {
  std::vector<Challenges> chain = {Challenge(0, ChallengeTypes::Coins, 5)};
  ChallengeWorld w(chain);
  w.Load();
  w.session->hasGameStarted = true;
  w.session->isGameOver = true;
  w.Frames(60);
  EXPECT_EQ(w.tracker->activeChallenge, nullptr);
  EXPECT_FALSE(w.tracker->runOnce);
}

TEST_F(ChallengeManagerTest, ThePanelShowsTheFirstOpenChallenge) {
  std::vector<Challenges> chain;
  for (int i = 0; i < 12; ++i) chain.push_back(Challenge(i, ChallengeTypes::Coins, 5));
  chain[0].m_isCompleted = true;
  chain[1].m_isActive = true;  // skipped as well
  ChallengeWorld w(chain);
  w.Load();
  EXPECT_EQ(w.panelName->text, "challenge 2");
  EXPECT_EQ(w.panelCount->text, "Challenge 3");
  EXPECT_EQ(w.panelDone->text, "Challenges Completed: 2/12");

  // Every challenge done, or an empty chain: nothing is written, and no banner comes.
  for (std::size_t done = 0; done < chain.size(); ++done) chain[done].m_isCompleted = true;
  w.panelName->text = w.panelCount->text = w.panelDone->text = "before";
  w.Reload();
  EXPECT_EQ(w.panelName->text + w.panelCount->text + w.panelDone->text, "");
  w.StartAndActivate();
  EXPECT_EQ(w.tracker->activeChallenge, nullptr);
  EXPECT_FALSE(w.banner->GetGameObject().ActiveSelf());
}

TEST_F(ChallengeManagerTest, ThePanelIsLeftAloneWhenAWidgetIsUnset) {
  std::vector<Challenges> chain = {Challenge(0, ChallengeTypes::Coins, 5)};
  ChallengeWorld w(chain);
  w.Load();
  engine::Text name, count;
  name.text = count.text = "before";
  w.tracker->SetChallengePanel(&name, &count, nullptr);
  EXPECT_EQ(name.text, "before");
  EXPECT_EQ(count.text, "before");
}

// Saved items reach the chain by position, and only where number and type agree.
TEST_F(ChallengeManagerTest, SavedFlagsApplyByPositionWhereNumberAndTypeAgree) {
  using Item = game::SaveChallengeItem;
  const struct {
    const char* name;
    std::vector<Item> saved;
    std::vector<bool> completed;  // per chain entry afterwards
  } cases[] = {
      {"Shorter", {{0, false, true, ChallengeTypes::Coins}}, {true, false, false}},
      {"Longer",
       {{0, false, true, ChallengeTypes::Coins},
        {1, false, true, ChallengeTypes::Score},
        {2, false, true, ChallengeTypes::Games},
        {3, false, true, ChallengeTypes::Games}},
       {true, true, true}},
      {"Reordered",
       {{1, false, true, ChallengeTypes::Score},
        {0, false, true, ChallengeTypes::Coins},
        {2, false, true, ChallengeTypes::Games}},
       {false, false, true}},
      {"TypeChanged", {{0, false, true, ChallengeTypes::Score}}, {false, false, false}},
      {"Empty", {}, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Challenges> chain = {Challenge(0, ChallengeTypes::Coins, 5), Challenge(1, ChallengeTypes::Score, 5),
                                     Challenge(2, ChallengeTypes::Games, 5)};
    ChallengeWorld w(chain);
    w.Load();
    ChallengeData data;
    data.challengesList = c.saved;
    Store(w.E(), data);
    w.Reload();
    for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i].m_isCompleted, c.completed[i]) << "entry " << i;
  }
}

class UIManagerTest : public ChallengeManagerTest {};

TEST_F(UIManagerTest, TheCompletedBannerNeedsBothWidgetsAndOnlyThenRaisesTheEvent) {
  struct Counter {
    int raised = 0;
    void Count() { ++raised; }
  } counter;
  game::EventManager::OnChallengeCompleted.Subscribe(&counter, &Counter::Count);
  std::vector<Challenges> chain = {Challenge(0, ChallengeTypes::Coins, 5)};
  ChallengeWorld w(chain);
  w.Load();
  w.hud->ShowCompletedChallenge(chain[0]);
  EXPECT_EQ(counter.raised, 1);
  EXPECT_TRUE(w.hud->completedChallengeTextImg->GetGameObject().ActiveSelf());

  w.completedBanner->text = "";
  w.hud->completedChallengeTextImg = {};
  w.hud->ShowCompletedChallenge(chain[0]);
  EXPECT_EQ(counter.raised, 1);
  EXPECT_EQ(w.completedBanner->text, "") << "the whole banner step is skipped";
  game::EventManager::OnChallengeCompleted.Unsubscribe(&counter, &Counter::Count);
}

TEST_F(UIManagerTest, TheGoldEffectPaysSavesAndStaysHalfASecondAfterTheLatestReward) {
  std::vector<Challenges> chain;
  ChallengeWorld w(chain);
  w.Load();
  w.gold->goldCount = 7;
  w.hud->SetCoinAddEffectText(0);
  EXPECT_EQ(w.coinEffect->text, "+0");
  EXPECT_EQ(Stored<GoldAmount>(w.E())->goldCount, 7) << "saved even for a reward of 0";
  w.Frames(18);  // 0.3 s
  w.hud->SetCoinAddEffectText(50);
  EXPECT_EQ(w.coinEffect->text, "+50");
  EXPECT_EQ(w.gold->goldCount, 57);
  w.Frames(29);
  EXPECT_TRUE(w.coinEffect->GetGameObject().ActiveSelf()) << "the second reward restarted the wait";
  w.Frames(2);
  EXPECT_FALSE(w.coinEffect->GetGameObject().ActiveSelf());

  // Without the widget the gold is still credited and saved.
  w.hud->coinAddEffect = {};
  w.hud->SetCoinAddEffectText(3);
  EXPECT_EQ(Stored<GoldAmount>(w.E())->goldCount, 60);
}

}  // namespace
