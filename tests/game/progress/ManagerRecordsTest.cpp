#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/GameStatsManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/progress/challenges/ChallengeManager.h"
#include "game/save/RecordMembers.h"

// Each manager that holds a save record copies it out to its file and back in by walking the
// record's members: a member forgotten on either way shows up here by name, and so does one of
// the members the game writes but never reads back when it is read after all.

namespace {

using progress_testing::Store;
using progress_testing::Stored;
using Members = std::vector<std::pair<std::string, std::int32_t>>;

template <class Record>
Members MembersOf(const Record& record) {
  Members out;
  auto put = [&](std::string_view name, std::int32_t value) { out.emplace_back(name, value); };
  Record::Visit(record, put);
  return out;
}

// Gives every member its own value: 101, 102, ... in file order.
template <class Record>
void Number(Record& record, std::int32_t first) {
  auto set = [&](std::string_view, std::int32_t& value) { value = first++; };
  Record::Visit(record, set);
}

bool Named(std::initializer_list<std::string_view> names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

template <class Manager, class Record>
void ExpectSaveWritesEveryMember(std::initializer_list<std::string_view> writtenAsDefault) {
  testing_support::TestEngine e;
  Manager* manager = e.World().CreateObject("Manager")->template AddComponent<Manager>();
  Number<Record>(*manager, 101);
  manager->Save();
  const auto stored = Stored<Record>(*e);
  ASSERT_TRUE(stored);
  Members expected = MembersOf<Record>(*manager);
  for (auto& [name, value] : expected)
    if (Named(writtenAsDefault, name)) value = 0;
  EXPECT_EQ(MembersOf(*stored), expected);
}

template <class Manager, class Record>
void ExpectLoadTakesEveryMember(std::initializer_list<std::string_view> neverReadBack) {
  testing_support::TestEngine e;
  Manager* manager = e.World().CreateObject("Manager")->template AddComponent<Manager>();
  Record file;
  Number(file, 101);
  Store(*e, file);
  Number<Record>(*manager, -50);  // what the manager held before
  const Members held = MembersOf<Record>(*manager);
  manager->Load();
  Members expected = MembersOf(file);
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (Named(neverReadBack, expected[i].first)) expected[i].second = held[i].second;
  EXPECT_EQ(MembersOf<Record>(*manager), expected);
}

TEST(ManagerRecordsTest, ASaveWritesEveryMemberTheManagerHolds) {
  {
    SCOPED_TRACE("gold");
    ExpectSaveWritesEveryMember<game::CoinAccountsManager, game::GoldAmount>({});
  }
  {
    SCOPED_TRACE("statistics");
    ExpectSaveWritesEveryMember<game::GameStatsManager, game::GameStatsData>({});
  }
  {
    SCOPED_TRACE("challenge totals");
    ExpectSaveWritesEveryMember<game::ChallengeManager, game::ChallengeTotalsData>({});
  }
  {
    SCOPED_TRACE("level");
    ExpectSaveWritesEveryMember<game::LevelManager, game::LevelData>({"levelExpLength"});
  }
}

TEST(ManagerRecordsTest, ALoadTakesEveryMemberButTheOnesNeverReadBack) {
  {
    SCOPED_TRACE("gold");
    ExpectLoadTakesEveryMember<game::CoinAccountsManager, game::GoldAmount>({});
  }
  {
    SCOPED_TRACE("statistics");
    ExpectLoadTakesEveryMember<game::GameStatsManager, game::GameStatsData>({"powerUpHitCount"});
  }
  {
    SCOPED_TRACE("challenge totals");
    ExpectLoadTakesEveryMember<game::ChallengeManager, game::ChallengeTotalsData>({});
  }
  {
    SCOPED_TRACE("level");
    ExpectLoadTakesEveryMember<game::LevelManager, game::LevelData>({"levelExpLength"});
  }
}

// The dump names a member by its stored name unless it is given another key; other keys the
// section already holds stay.
TEST(ManagerRecordsTest, TheDumpShowsEveryMemberUnderItsStoredNameOrItsNewKey) {
  game::GoldAmount gold{7, 8, 9};
  nlohmann::json out = {{"other", true}};
  game::DescribeMembers(gold, out, {{"currentGold", "runGold"}});
  EXPECT_EQ(out, (nlohmann::json{{"other", true}, {"goldCount", 7}, {"runGold", 8}, {"currentTotalGold", 9}}));
  nlohmann::json fromNull;
  game::DescribeMembers(gold, fromNull);
  EXPECT_EQ(fromNull, (nlohmann::json{{"goldCount", 7}, {"currentGold", 8}, {"currentTotalGold", 9}}));
}

}  // namespace
