/*
 * Builds the engine's state dump twice over one data directory, first with three managers alive on
 * a screen and then after an empty screen has replaced them. The manager sections must go with
 * their objects, while the report on save files must stay. Files are written before the first
 * load, so the managers start with them in place.
 */
#include <gtest/gtest.h>

#include "engine/runtime/StateDump.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/GameStatsManager.h"
#include "game/progress/LevelManager.h"
#include "game/progress/ProgressTestSupport.h"
#include "support/QuietLog.h"

namespace {

using nlohmann::json;

TEST(ProgressDump, ReportsTheManagersOnlyWhileTheyLiveAndEverySaveFile) {
  progress_testing::RegisterAll();
  engine::DataLibrary library;
  library.AddScreen("Game", {{"objects",
                              {{{"name", "Managers"},
                                {"components",
                                 {{{"type", "LevelManager"}},
                                  {{"type", "CoinAccountsManager"}},
                                  {{"type", "GameStatsManager"}}}}}}}});
  library.AddScreen("Empty", {{"objects", json::array()}});
  testing_support::TestEngine e(std::move(library));
  progress_testing::Store(*e, game::GoldAmount{5, 1, 2});
  progress_testing::StoreDamaged(*e, game::GameStatsDataFileName);
  {
    testing_support::QuietLog quiet;
    e->LoadNow("Game");
  }
  e.Frames(1);

  const json dump = engine::StateDump::Build(*e);
  // The dump is const, and indexing a const json by a key it lacks is undefined, so a missing
  // section has to end the test here.
  ASSERT_TRUE(dump.contains("LevelManager"));
  EXPECT_EQ(dump["LevelManager"]["currentLevel"], 1);
  EXPECT_EQ(dump["LevelManager"]["levelExpLength"], 100);
  EXPECT_EQ(dump["LevelManager"]["isLevelComplete"], false);
  // Compares the whole section, so an extra member fails too. The file held 5, 1, 2, but the
  // running manager shows currentGold as 0.
  EXPECT_EQ(dump["CoinAccountsManager"], (json{{"goldCount", 5}, {"currentGold", 0}, {"currentTotalGold", 2}}));
  EXPECT_EQ(dump["GameStatsManager"]["crashCount"], 0);

  const json& files = dump["files"];
  // One readable file, one damaged and four absent make six.
  ASSERT_EQ(files.size(), 6u);
  EXPECT_EQ(files["/coinAccounts.dat"]["class"], "GoldAmount");
  EXPECT_EQ(files["/coinAccounts.dat"]["members"]["goldCount"], 5);
  EXPECT_TRUE(files["/playerstats.dat"].contains("error")) << files["/playerstats.dat"];
  for (const char* absent : {"/levelData.dat", "/ChallengeInfo.dat", "/Challenge.dat", "/skinsManager.dat"})
    EXPECT_EQ(files[absent], "absent") << absent;

  e->LoadNow("Empty");
  const json after = engine::StateDump::Build(*e);
  for (const char* section : {"LevelManager", "CoinAccountsManager", "GameStatsManager"})
    EXPECT_FALSE(after.contains(section)) << section << " outlived its screen";
  EXPECT_TRUE(after.contains("files"));
}

}  // namespace
