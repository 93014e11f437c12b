#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "CourseWithoutHazards.h"
#include "PlayerOnLevelFive.h"
#include "RunningGame.h"
#include "engine/storage/PreferenceStore.h"
#include "game/save/SaveFiles.h"
#include "support/RunGame.h"

namespace {

using nlohmann::json;
using testing_support::CourseWithoutHazards;
using testing_support::PlayerOnLevelFive;
using testing_support::TempDir;

// Starts a level and climbs to its finish line (a little over 20 seconds at level 5), the files being
// changed meanwhile.
const char* kCompleteALevel =
    "frames 2\n"
    "tap StartArea\n"
    "frames 2\n"
    "started\n"
    "down 0.5 0.5\n"
    "wait 30\n"
    "up\n"
    "frames 2\n";

// Files removed or damaged under a running game (another program, a disk fault, a player
// cleaning up): the run goes on, its next save writes them afresh, a damaged file never becomes
// the previous generation, and the next start finds every file whole with nothing to complain of.
TEST(FilesChangedWhileRunningEndToEnd, TheRunGoesOnAndTheNextStartFindsEveryFileWhole) {
  auto remove = [](const char* name) { return [=](const std::filesystem::path& p) { std::filesystem::remove(p / name); }; };
  auto damage = [](const char* name) { return [=](const std::filesystem::path& p) { std::ofstream(p / name) << "garbage"; }; };
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> change;
  };
  const Case cases[] = {
      {"the level file removed", remove("levelData.dat")},
      {"the level file and its previous generation removed",
       [&](const auto& p) { remove("levelData.dat")(p), remove("levelData.dat.prev")(p); }},
      {"the level file damaged", damage("levelData.dat")},
      {"the preference file removed", remove("prefs.dat")},
      {"the preference file damaged", damage("prefs.dat")},
      {"every file removed", [](const auto& p) {
         for (const auto& entry : std::filesystem::directory_iterator(p))
           if (entry.path().filename() != "updraft.log") std::filesystem::remove(entry.path());
       }},
  };
  // At the pace of the wall clock, so the cases run side by side.
  struct Player {
    TempDir work, player;
    std::vector<std::string> options;
    std::unique_ptr<testing_support::RunningGame> game;
  };
  std::vector<Player> players(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    Player& p = players[i];
    p.options = {"--data", CourseWithoutHazards(p.work.Path()).string(), "--screen", "Game"};
    PlayerOnLevelFive(p.player.Path());
    p.game = std::make_unique<testing_support::RunningGame>(p.work.Path(), p.player.Path(), kCompleteALevel, p.options);
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const json started = players[i].game->WaitUntilStarted();
    ASSERT_TRUE(started.is_object());
    EXPECT_EQ(started["LevelManager"]["currentLevel"], 5);
    cases[i].change(players[i].player.Path());
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Player& p = players[i];
    const auto run = p.game->Finish();
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(run.dump.is_object()) << run.errors;
    EXPECT_EQ(run.dump["LevelManager"]["isLevelComplete"], true);
    EXPECT_EQ(run.dump["log"], json::array());

    const auto next = testing_support::RunGame(p.work.Path(), p.player.Path(), "frames 3\n", p.options);
    ASSERT_TRUE(next.dump.is_object()) << next.errors;
    EXPECT_EQ(next.dump["LevelManager"]["currentLevel"], 6);
    EXPECT_EQ(next.dump["log"], json::array());
    const engine::PreferenceStore prefs(p.player.Path() / "prefs.dat");
    EXPECT_EQ(prefs.State(), engine::PreferenceStore::LoadState::Loaded);
    EXPECT_TRUE(prefs.HasKey("Levels"));
    for (const char* previous : {"levelData.dat.prev", "prefs.dat.prev"}) {
      if (!std::filesystem::exists(p.player.Path() / previous)) continue;
      EXPECT_NE(testing_support::ReadFile(p.player.Path() / previous), "garbage") << previous << " is the damage";
    }
  }
}

}  // namespace
