#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveFiles.h"
#include "support/RunGame.h"

namespace {

using testing_support::RunGame;
using testing_support::TempDir;

// A player whose saved level is `level`: the level record and its marker key.
void SaveLevel(const std::filesystem::path& dataDir, int level) {
  auto dir = engine::DataDirectory::Open(dataDir);
  ASSERT_TRUE(dir);
  ASSERT_TRUE(game::WriteSaveFile(*dir, game::LevelData{level, 0, 0}));
  engine::PreferenceStore prefs(dataDir / engine::PreferenceStore::FileName);
  prefs.SetInt(game::PrefKeys::Levels, game::PrefKeys::MarkerValue);
}

std::set<std::string> Kinds(const nlohmann::json& list) {
  std::set<std::string> kinds;
  for (const auto& entry : list) kinds.insert(entry["kind"].get<std::string>());
  return kinds;
}

// Starts a run, holds the finger down just right of centre and flies for `seconds`.
testing_support::GameRun Fly(const TempDir& work, const TempDir& data, double seconds) {
  return RunGame(work.Path(), data.Path(),
                 "frames 2\n"
                 "tap TapToStart\n"
                 "frames 1\n"
                 "down 0.55 0.7\n"
                 "wait " + std::to_string(seconds) + "\n",
                 {"--screen", "Game", "--seed", "7"});
}

TEST(WorldEndToEnd, ALowLevelRunPlacesGatesAndSquaresAheadOfTheCraft) {
  TempDir work, data;
  const auto run = Fly(work, data, 8);
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json& wc = run.dump["WorldCreator"];
  ASSERT_TRUE(wc.is_object()) << run.dump.dump(1);
  EXPECT_EQ(Kinds(wc["hazardsList"]), (std::set<std::string>{"Gate", "Square"}));
  EXPECT_TRUE(wc["loadOnce"].get<bool>());

  // The lead-in is 3 s and a step 2 s: by 8 s three steps have placed a gate and two squares, the
  // squares where the craft was, which the finger has held still.
  int gates = 0, others = 0;
  std::set<float> squareXs;
  for (const auto& entry : wc["hazardsList"]) {
    if (!entry["active"].get<bool>()) continue;
    if (entry["kind"] == "Gate") {
      ++gates;
      EXPECT_EQ(entry["position"][0].get<float>(), 0) << "gates are centred";
    } else {
      ++others;
      squareXs.insert(entry["position"][0].get<float>());
    }
    EXPECT_EQ(entry["position"][2].get<float>(), 0);
  }
  EXPECT_EQ(gates, 1);
  EXPECT_EQ(others, 2);
  ASSERT_EQ(squareXs.size(), 1u);
  EXPECT_GT(*squareXs.begin(), 0.0f) << "right of centre, under the finger";
  EXPECT_EQ(run.dump["DestroyManager"]["isDestroyed"], false) << "the gate was flown through, no square reached yet";
}

TEST(WorldEndToEnd, AtLevel65EveryFamilyIsListedAndGoldAndMissilesAreOut) {
  TempDir work, data;
  SaveLevel(data.Path(), 65);
  const auto run = Fly(work, data, 12);
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json& wc = run.dump["WorldCreator"];
  ASSERT_TRUE(wc.is_object());
  EXPECT_EQ(Kinds(wc["hazardsList"]),
            (std::set<std::string>{"Gate", "Circle", "Square", "Rect", "Hex", "Curve", "Block", "Barrage", "SquareMaze",
                                   "SpikeMaze", "GenericMaze", "CircleOfDoom", "SwingBall", "OscillatorType",
                                   "Missile"}));
  int active = 0;
  for (const auto& entry : wc["hazardsList"]) active += entry["active"].get<bool>();
  EXPECT_GE(active, 3);
  ASSERT_TRUE(run.dump["Gold"].is_object());
  EXPECT_EQ(run.dump["Gold"]["pool"], 85);
  EXPECT_FALSE(run.dump["Gold"]["active"].empty()) << "windows open every 4 s";
  ASSERT_TRUE(run.dump["Missiles"].is_array());
  EXPECT_EQ(run.dump["Missiles"].size(), 10u);
  // The screen holds no death box of its own: those listed come with the obstacles that carry one.
  ASSERT_TRUE(run.dump["DeathBoxes"].is_array());
  EXPECT_FALSE(run.dump["DeathBoxes"].empty());
}

// A held finger at level 1 meets no missile: nothing fires before the band that brings missiles.
TEST(WorldEndToEnd, NoDeathBoxAndNoMissileBeforeTheMissileBand) {
  for (int level : {1, 9}) {
    SCOPED_TRACE(level);
    TempDir work, data;
    if (level > 1) SaveLevel(data.Path(), level);
    const auto run = Fly(work, data, 6);
    ASSERT_EQ(run.status, 0) << run.errors;
    // A section with nothing to show is left out of the dump.
    EXPECT_FALSE(run.dump.contains("DeathBoxes") && !run.dump.at("DeathBoxes").is_null());
    ASSERT_TRUE(run.dump.contains("Missiles"));
    EXPECT_EQ(run.dump.at("Missiles").size(), 10u) << "the death boxes' pool is made all the same";
    for (const auto& missile : run.dump.at("Missiles")) EXPECT_FALSE(missile["active"].get<bool>());
    EXPECT_EQ(Kinds(run.dump["WorldCreator"]["hazardsList"]).count("Missile"), 0u);
  }
}

}  // namespace
