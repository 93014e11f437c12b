/*
 * Checks ApplyByPosition, which copies saved state onto in-memory entries where the saved item and
 * the entry at the same index have the same identity, and returns how many matched. One test uses
 * a list of values identified by number and type, the other a list of pointers identified by ship
 * type. Both also check that entries without a match keep their old flags.
 */
#include "game/save/ListMatching.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game;

// An in-memory challenge definition as its owner keeps it.
struct Challenge {
  std::int32_t m_challengeNumber;
  ChallengeTypes m_typeOfChallenge;
  // Both flags start false, so a true one after a run can only have come from a saved item.
  bool m_isActive = false;
  bool m_isCompleted = false;
};

std::vector<Challenge> Definitions() {
  return {{0, ChallengeTypes::Coins}, {1, ChallengeTypes::Games}, {2, ChallengeTypes::Boost}};
}

std::size_t ApplyChallenges(const std::vector<SaveChallengeItem>& saved, std::vector<Challenge>& entries) {
  // The first two functions give the identity of a saved item and of an entry, which are compared.
  // The last one runs for a matching pair and copies just the flags, as number and type already
  // agree.
  return ApplyByPosition(
      saved, entries, ChallengeIdentity,
      [](const Challenge& c) { return std::pair(c.m_challengeNumber, c.m_typeOfChallenge); },
      [](const SaveChallengeItem& item, Challenge& c) {
        c.m_isActive = item.isActive;
        c.m_isCompleted = item.isCompleted;
      });
}

TEST(SaveListMatchingTest, ChallengesMatchByPositionNumberAndType) {
  struct Case {
    const char* name;
    std::vector<SaveChallengeItem> saved;
    std::size_t applied;
    std::vector<bool> completed;
  };
  // The count is of matches, not completions: "same list" applies 3 although its last item is not
  // completed. In "reordered", saved number 1 meets definition 0 and saved 0 meets definition 1,
  // so only index 2 matches and the count is 1.
  const Case cases[] = {
      {"same list", {{0, false, true, ChallengeTypes::Coins}, {1, false, true, ChallengeTypes::Games},
                     {2, true, false, ChallengeTypes::Boost}}, 3, {true, true, false}},
      {"saved list shorter", {{0, false, true, ChallengeTypes::Coins}}, 1, {true, false, false}},
      {"saved list longer", {{0, false, true, ChallengeTypes::Coins}, {1, false, true, ChallengeTypes::Games},
                             {2, false, true, ChallengeTypes::Boost}, {3, false, true, ChallengeTypes::Crash}},
       3, {true, true, true}},
      {"reordered: no search for the moved entries",
       {{1, false, true, ChallengeTypes::Games}, {0, false, true, ChallengeTypes::Coins},
        {2, false, true, ChallengeTypes::Boost}}, 1, {false, false, true}},
      {"same number, other type", {{0, false, true, ChallengeTypes::Score}}, 0, {false, false, false}},
      {"empty", {}, 0, {false, false, false}},
  };
  for (const Case& c : cases) {
    // Each case needs fresh definitions, or flags set by an earlier case would still be true.
    std::vector<Challenge> entries = Definitions();
    EXPECT_EQ(ApplyChallenges(c.saved, entries), c.applied) << c.name;
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].m_isCompleted, c.completed[i]) << c.name << " " << i;
  }
}

TEST(SaveListMatchingTest, GlidersMatchByModelThroughPointersToSharedRecords) {
  struct Glider {
    ShipType shipType;
    bool isUnlocked = false;
  };
  Glider first{ShipType::normalShip}, second{ShipType::Kite};
  // The list holds pointers, so a change made through it shows in first and second, which are
  // checked below.
  std::vector<Glider*> catalogue{&first, &second};
  const std::vector<SaveGameItem> saved{{ShipType::normalShip, true, true}, {ShipType::UFO, false, true}};

  const std::size_t applied = ApplyByPosition(
      saved, catalogue, GliderIdentity, [](const Glider* g) { return g->shipType; },
      [](const SaveGameItem& item, Glider* g) { g->isUnlocked = item.isUnlocked; });
  EXPECT_EQ(applied, 1u);
  EXPECT_TRUE(first.isUnlocked);
  EXPECT_FALSE(second.isUnlocked) << "a different model at the same position is not applied";
}

}  // namespace
