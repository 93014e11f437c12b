#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "game/save/SaveFiles.h"
#include "PlayARun.h"
#include "support/RunGame.h"

namespace {

using nlohmann::json;
using testing_support::RunGame;
using testing_support::TempDir;

// The shipped data with a course that holds no hazards, so that a straight climb always reaches
// the finish line; everything else (craft, session, progression, gold, pools) is as shipped.
std::filesystem::path CourseWithoutHazards(const std::filesystem::path& work) {
  const std::filesystem::path data = work / "data";
  std::filesystem::copy(UPDRAFT_DATA_DIR, data, std::filesystem::copy_options::recursive);
  const std::filesystem::path part = data / "screens" / "parts" / "game-world.json";
  json world = json::parse(testing_support::ReadFile(part));
  json kept = json::array();
  int removed = 0;
  for (const json& object : world["objects"]) {
    bool hazard = false;
    for (const json& component : object.value("components", json::array()))
      hazard = hazard || component["type"] == "WorldCreator" || component["type"] == "DeathBox";
    if (hazard) ++removed;
    else kept.push_back(object);
  }
  EXPECT_GT(removed, 0) << "the hazard spawner is no longer in " << part;
  world["objects"] = kept;
  std::ofstream(part) << world.dump(2);
  return data;
}

// A player with some gold plays level 1 to its end; the next launch of the game starts on level 2
// with the gold the first run stored at the finish.
TEST(ProgressEndToEnd, TheLevelRecordAndTheGoldSurviveFromOneRunToTheNext) {
  TempDir work, player;
  const std::filesystem::path data = CourseWithoutHazards(work.Path());
  {
    auto directory = engine::DataDirectory::Open(player.Path());
    ASSERT_TRUE(directory) << directory.Error();
    // A run gold of 1000 cannot be collected on one level: the first run must overwrite it.
    ASSERT_TRUE(game::WriteSaveFile(*directory, game::GoldAmount{25, 1000, 4}));
  }
  const std::vector<std::string> options = {"--data", data.string(), "--screen", "Game"};

  const auto first = RunGame(work.Path(), player.Path(), testing_support::kPlayARun, options);
  ASSERT_EQ(first.status, 0) << first.errors;
  ASSERT_TRUE(first.dump.is_object()) << first.errors;
  EXPECT_EQ(first.dump["log"], json::array());
  const json& level = first.dump["LevelManager"];
  ASSERT_EQ(level["isLevelComplete"], true) << level;
  const int distance = level["distance"];
  EXPECT_GE(distance, 100);
  EXPECT_EQ(level["currentLevel"], 2) << "raised by the session controller at the finish";
  const json& gold = first.dump["CoinAccountsManager"];
  EXPECT_GE(gold["goldCount"].get<int>(), 25);
  EXPECT_EQ(first.dump["files"]["/levelData.dat"]["members"],
            (json{{"currentLevel", 2}, {"levelExpLength", 0}, {"totalDistance", distance}}));
  EXPECT_EQ(first.dump["files"]["/coinAccounts.dat"]["members"], gold) << "saved at the finish";
  EXPECT_EQ(first.dump["prefs"]["Levels"], 20);
  EXPECT_EQ(first.dump["prefs"]["Distance"], distance);

  const auto second = RunGame(work.Path(), player.Path(), "frames 3\n", options);
  ASSERT_EQ(second.status, 0) << second.errors;
  ASSERT_TRUE(second.dump.is_object()) << second.errors;
  const json& next = second.dump["LevelManager"];
  EXPECT_EQ(next["currentLevel"], 2);
  EXPECT_EQ(next["levelText"], "Level 2");
  EXPECT_EQ(next["totalDistance"], distance);
  EXPECT_EQ(next["isLevelComplete"], false);
  EXPECT_EQ(next["DistanceCoveredText"], "0 M");
  EXPECT_EQ(second.dump["CoinAccountsManager"],
            (json{{"goldCount", gold["goldCount"]}, {"currentGold", 0}, {"currentTotalGold", gold["currentTotalGold"]}}));
  EXPECT_EQ(second.dump["GameStatsManager"]["levelCompleteCount"], 1);
  EXPECT_EQ(second.dump["log"], json::array());
}

}  // namespace
