/*
 * Loads the real data directory, fetches the challenge list through its template and walks it
 * once, checking each record's number, name, target, reward and starting flags. Two sets filled on
 * the way carry what a single record can't show: a name used twice, and a tracked type that no
 * record uses.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/DataLibrary.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/progress/challenges/ChallengeList.h"

// The challenge chain as shipped. The chain is worked strictly in order, so one challenge that can
// never complete ends it for good; these hold for any future list.
namespace {

using game::ChallengeTypes;
using game::Challenges;

TEST(ShippedChallengesTest, TheChainIsLongNamedForThePlayerAndEveryStepCanComplete) {
  progress_testing::RegisterAll();
  engine::DataLibrary library;
  library.LoadDirectory(UPDRAFT_DATA_DIR);
  // The library is moved into the engine, so from here on it is reached through e->Library().
  testing_support::TestEngine e(std::move(library));
  const std::vector<Challenges>* list = game::ChallengeList::Shared(e->Library().FindTemplate("ChallengeList"));
  ASSERT_NE(list, nullptr);
  EXPECT_GE(list->size(), 12u);

  // The types the tracker measures; the other two never complete.
  const std::set<ChallengeTypes> tracked = {ChallengeTypes::Coins,       ChallengeTypes::Score,
                                            ChallengeTypes::Games,       ChallengeTypes::TotalCoins,
                                            ChallengeTypes::TotalScores, ChallengeTypes::TotalBoosts,
                                            ChallengeTypes::Crash,       ChallengeTypes::CompleteLevel};
  std::set<ChallengeTypes> used;
  std::set<std::string> names;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Challenges& c = (*list)[i];
    SCOPED_TRACE("challenge " + std::to_string(i) + " '" + c.m_nameOfChallenge + "'");
    EXPECT_EQ(c.m_challengeNumber, static_cast<int>(i));
    EXPECT_FALSE(c.m_nameOfChallenge.empty());
    EXPECT_TRUE(names.insert(c.m_nameOfChallenge).second) << "two challenges of the same name";
    EXPECT_GT(c.m_numberOfSteps, 0);
    EXPECT_GT(c.m_completeRewardAmount, 0);
    EXPECT_FALSE(c.m_isActive) << "an active record is skipped for good";
    EXPECT_FALSE(c.m_isCompleted) << "a new player has completed nothing";
    // The last record is exempt because nothing follows it to be blocked: in a list of 12, indices
    // 0 to 10 need a tracked type and index 11 may have another.
    if (i + 1 < list->size()) {
      EXPECT_TRUE(tracked.count(c.m_typeOfChallenge)) << "a challenge that never completes stops the chain here";
    }
    used.insert(c.m_typeOfChallenge);
  }
  // The last record's type counts here too.
  for (ChallengeTypes t : tracked) EXPECT_TRUE(used.count(t)) << game::EnumValueName(t) << " is never asked for";
}

}  // namespace
