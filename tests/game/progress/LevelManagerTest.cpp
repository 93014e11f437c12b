/*
 * Tests the level progression: how the level sets the course length, how the craft's height
 * becomes distance, and what is recorded when a level is completed or a run ends. The fixtures
 * build a small game screen and hang a craft at a chosen height; tests run frames and read the
 * level manager, the widgets, the preferences and the saved files. The level manager works here
 * with the session controller, the gold account, the statistics and the sound effects. Data must
 * be seeded after the engine is created and before the screen is loaded, because the level is read
 * at creation.
 */
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/runtime/Prefs.h"
#include "engine/ui/Widget.h"
#include "game/craft/Ship.h"
#include "game/presentation/SoundFXManager.h"
#include "game/progress/CoinAccountsManager.h"
#include "game/progress/GameStatsManager.h"
#include "game/progress/LevelManager.h"
#include "game/save/PrefKeys.h"
#include "game/progress/ProgressTestSupport.h"
#include "game/session/EventManager.h"
#include "game/session/GameManager.h"

namespace {

using game::CoinAccountsManager;
using game::GameManager;
using game::GameStatsManager;
using game::GoldAmount;
using game::LevelData;
using game::LevelManager;
using nlohmann::json;
using progress_testing::Store;
using progress_testing::Stored;

json TextObject(const char* name) { return {{"name", name}, {"components", {{{"type", "Text"}}}}}; }

// A game screen cut down to what the level progression meets: the session controller with its
// level-complete and game-over panels, the level widgets, the gold account, the statistics, the
// sound effects and a finish-line template. `session` false leaves the session controller out.
engine::DataLibrary ProgressLibrary(bool session = true) {
  engine::DataLibrary library;
  library.AddTemplate("FinishLine", {{"name", "FinishLine"}});
  json levelManager = {{"type", "LevelManager"},
                       {"levelMeter", "Canvas/LevelMeter"},
                       {"levelText", "Canvas/LevelText"},
                       {"levelFinishLine", "FinishLine"},
                       {"DistanceCoveredText", "Canvas/DistanceText"},
                       {"DistanceCoveredTextLevelCompletePanel", "Canvas/LevelCompletePanel/Distance"},
                       {"NewDistanceCoveredTextLevelCompletePanel", "Canvas/LevelCompletePanel/Best"},
                       {"yourDistanceText", "Canvas/GameOverPanel/Distance"},
                       {"yourFarthestDistanceReachedText", "Canvas/GameOverPanel/Best"}};
  // Both panels start inactive, yet the level manager writes into the texts below them, so their
  // contents can be read before the panel is shown.
  json objects = {
      {{"name", "Canvas"},
       {"children",
        {{{"name", "LevelMeter"}, {"components", {{{"type", "Slider"}}}}},
         TextObject("LevelText"),
         TextObject("DistanceText"),
         {{"name", "LevelCompletePanel"}, {"active", false}, {"children", {TextObject("Distance"), TextObject("Best")}}},
         {{"name", "GameOverPanel"}, {"active", false}, {"children", {TextObject("Distance"), TextObject("Best")}}}}}},
      {{"name", "LevelManager"}, {"components", {levelManager}}},
      {{"name", "CoinAccountsManager"}, {"components", {{{"type", "CoinAccountsManager"}}}}},
      {{"name", "GameStatsManager"}, {"components", {{{"type", "GameStatsManager"}}}}},
      {{"name", "SoundFX"},
       {"components",
        {{{"type", "SoundFXManager"},
          {"soundFx", {{{"name", "crash"}, {"length", 0.6}}, {{"name", "glide"}, {"length", 1.0}},
                       {{"name", "gold"}, {"length", 0.2}}, {{"name", "booster"}, {"length", 0.4}}}}},
         {{"type", "AudioSource"}, {"volume", 0.5}, {"pitch", 0.7}}}}},
  };
  if (session) {
    objects.push_back({{"name", "Session"},
                       {"components",
                        {{{"type", "GameManager"},
                          {"levelCompletePanel", "Canvas/LevelCompletePanel"},
                          {"gameOverPanel", "Canvas/GameOverPanel"}},
                         {{"type", "DestroyManager"}}}}});
  }
  library.AddScreen("Game", {{"objects", objects}});
  return library;
}

// Load builds a fresh engine, lets the derived fixture seed data through Prepare, loads the screen
// and adds a craft. The helpers use the engine, so they may be called only after Load, apart from
// E, which Prepare itself uses.
class LevelManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { progress_testing::RegisterAll(); }

  // Loads the screen and runs its first frame. The craft hangs where the test puts it: the run is
  // never started, so its own flight stays idle.
  void Load(bool session = true) {
    engine_.emplace(ProgressLibrary(session));
    // This has to sit between the two lines around it: seeding needs the engine, and the level
    // manager reads marker and file as soon as the screen is created.
    Prepare();
    (*engine_)->LoadNow("Game");
    // The craft is not part of the screen data, so a test that loads the screen again must add a
    // new one.
    craft_ = (*engine_)->GetWorld().CreateObject("Craft")->AddComponent<game::Ship>();
    SetHeight(-1.5f);
    Frames(1);
  }
  // Runs before the screen is built, to seed the data directory.
  virtual void Prepare() {}

  void Frames(int n) { engine_->Frames(n); }
  void SetHeight(float y) { craft_->GetTransform().SetPosition({0, y, 0}); }
  LevelManager& Level() { return *LevelManager::Instance.Get(); }
  engine::Engine& E() { return **engine_; }
  // Looks below the Canvas root, so paths leave that name out. A path that is not found gives a
  // marker text, which makes the comparison fail with the path in its message.
  std::string TextAt(const char* path) {
    engine::GameObject* o = nullptr;
    for (engine::GameObject* root : E().GetWorld().Roots())
      if (root->Name() == "Canvas") o = root->Find(path);
    return o ? o->GetComponent<engine::Text>()->text : "<missing " + std::string(path) + ">";
  }
  // The path must exist below Canvas, as the result of Find is used directly. A panel counts as
  // visible only if its parents are active too.
  bool PanelVisible(const char* path) {
    for (engine::GameObject* root : E().GetWorld().Roots())
      if (root->Name() == "Canvas") return root->Find(path)->ActiveInHierarchy();
    return false;
  }

  std::optional<testing_support::TestEngine> engine_;
  game::Ship* craft_ = nullptr;
};

// The bands are tested at their edges: 0 to 19 is 100 long, 20 to 54 is 200, 55 to 79 is 300, 80
// to 94 is 400, and 95 and above is 500. A negative level gives 0.
TEST(LevelLength, FollowsTheBandOfTheLevel) {
  testing_support::TestEngine e;
  LevelManager* level = e.World().CreateObject("Level")->AddComponent<LevelManager>();
  const struct {
    int level, length;
  } cases[] = {{0, 100},  {1, 100},  {19, 100}, {20, 200}, {54, 200}, {55, 300},  {79, 300},
               {80, 400}, {94, 400}, {95, 500}, {500, 500}, {-1, 0},  {-1000, 0}};
  for (const auto& c : cases) EXPECT_EQ(level->DetermineLevelLength(c.level), c.length) << "level " << c.level;
}

enum class FileState { Absent, Stored, Damaged };

struct CreationCase {
  const char* name;
  bool levelsKey;
  FileState file;
  int expectedLevel;
  int expectedTotalDistance;
};
void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }

class LevelCreation : public LevelManagerTest, public ::testing::WithParamInterface<CreationCase> {
 protected:
  void Prepare() override {
    const CreationCase& c = GetParam();
    if (c.levelsKey) engine::Prefs::SetInt(game::PrefKeys::Levels, game::PrefKeys::MarkerValue);
    // The first value is the level and the last the total distance; they reach the test as 7 and
    // 900 only if the marker is set.
    if (c.file == FileState::Stored) Store(E(), LevelData{7, 345, 900});
    if (c.file == FileState::Damaged) progress_testing::StoreDamaged(E(), game::LevelDataFileName);
  }
};

// The "Levels" marker decides whether the file is read at all; a file that is missing or cannot be
// decoded leaves the code default 0.
TEST_P(LevelCreation, TheLevelsMarkerDecidesWhetherTheFileIsRead) {
  const CreationCase& c = GetParam();
  Load();
  EXPECT_EQ(Level().currentLevel, c.expectedLevel);
  EXPECT_EQ(Level().totalDistance, c.expectedTotalDistance);
  EXPECT_EQ(Level().levelExpLength, 100) << "levels 0, 1 and 7 share the first band";
  EXPECT_EQ(TextAt("LevelText"), "Level " + std::to_string(c.expectedLevel));
}

// Without the marker the level is 1, even if a file exists; with the marker but no readable file
// it is 0. The names become part of the test names, so they must be unique and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , LevelCreation,
    ::testing::Values(CreationCase{"FirstLaunch", false, FileState::Absent, 1, 0},
                      CreationCase{"FileWithoutMarkerIsIgnored", false, FileState::Stored, 1, 0},
                      CreationCase{"StoredLevel", true, FileState::Stored, 7, 900},
                      CreationCase{"MarkerWithoutFile", true, FileState::Absent, 0, 0},
                      CreationCase{"MarkerWithDamagedFile", true, FileState::Damaged, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Set storedLevel and storedTotal before calling Load: Prepare copies them into the data while
// Load runs, and a later change has no effect until the next Load.
class StoredLevelTest : public LevelManagerTest {
 protected:
  void Prepare() override {
    engine::Prefs::SetInt(game::PrefKeys::Levels, game::PrefKeys::MarkerValue);
    Store(E(), LevelData{storedLevel, 0, storedTotal});
  }
  int storedLevel = 1;
  int storedTotal = 0;
};

TEST_F(StoredLevelTest, TheFirstFrameSetsTheMeterTheLevelTextAndTheFinishLine) {
  for (int level : {7, 60}) {
    SCOPED_TRACE(level);
    storedLevel = level;
    Load();
    const float length = level == 7 ? 100 : 300;
    EXPECT_EQ(Level().levelExpLength, length);
    EXPECT_EQ(Level().levelMeter->maxValue, length);
    EXPECT_EQ(TextAt("LevelText"), "Level " + std::to_string(level));
    ASSERT_TRUE(Level().spawnedFinishLine);
    // The finish line stands at the height that completes the level, so its y equals the course
    // length: 100 for level 7, 300 for level 60.
    EXPECT_EQ(Level().spawnedFinishLine->GetTransform().Position(), (engine::Vector3{0, length, 2}));
    EXPECT_FALSE(Level().playOnce);
  }
}

TEST_F(StoredLevelTest, TheDistanceIsTheTruncatedHeightAndNeverNegative) {
  storedLevel = 55;  // 300 long, so the heights below do not complete it
  Load();
  EXPECT_EQ(TextAt("DistanceText"), "0 M") << "the craft starts below the course";
  EXPECT_EQ(Level().distance, 0);
  // -1.5 shows as 0 and not as -1, fractions are cut off and not rounded, and 299.99 gives 299,
  // one short of completing the 300 long level.
  const struct {
    float height;
    int distance;
  } cases[] = {{-1.5f, 0}, {0.4f, 0}, {1.0f, 1}, {125.7f, 125}, {299.99f, 299}};
  for (const auto& c : cases) {
    SetHeight(c.height);
    Frames(1);
    EXPECT_EQ(Level().distance, c.distance) << "height " << c.height;
    EXPECT_EQ(TextAt("DistanceText"), std::to_string(c.distance) + " M");
    EXPECT_EQ(TextAt("LevelCompletePanel/Distance"), "Distance Covered: " + std::to_string(c.distance) + " M");
    EXPECT_EQ(Level().levelMeter->Value(), static_cast<float>(c.distance));
  }
  EXPECT_FALSE(Level().isLevelComplete);
}

// A level below 0 has length 0; its distance would be a division by zero.
TEST_F(StoredLevelTest, ALevelOfLengthZeroCountsNoDistance) {
  storedLevel = -1;
  Load();
  ASSERT_EQ(Level().levelExpLength, 0);
  SetHeight(50.0f);
  Frames(1);
  EXPECT_EQ(Level().distance, 0);
  EXPECT_EQ(TextAt("DistanceText"), "0 M");
}

TEST_F(LevelManagerTest, TheLevelCompletesOnTheFirstFrameTheTruncatedHeightReachesTheLength) {
  // Level 1 is 100 long. 99.99 is cut to 99 and does not complete it, while 100.7 is cut to 100
  // and does.
  const struct {
    float height;
    bool complete;
  } cases[] = {{99.99f, false}, {100.0f, true}, {100.7f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    Load();
    SetHeight(c.height);
    Frames(1);
    EXPECT_EQ(Level().isLevelComplete, c.complete);
  }
}

// Records what the world looked like when the level's completion was announced.
struct CompletionProbe {
  int raises = 0;
  bool completeAtRaise = false;
  int bestAtRaise = -1;
  bool goldSavedAtRaise = false;

  // Reads the shared state at the moment of the event, which is what reveals the order of steps;
  // after the frame everything would already be stored. bestAtRaise starts at -1 so that an unset
  // preference, read as 0, can be told from a handler that never ran.
  void OnLevelCompleted() {
    ++raises;
    completeAtRaise = LevelManager::Instance->isLevelComplete;
    bestAtRaise = engine::Prefs::GetInt(game::PrefKeys::Distance);
    goldSavedAtRaise = engine::Engine::Current()->Data().Exists(game::GoldAmountFileName);
  }
};

TEST_F(LevelManagerTest, CompletingTheLevelRecordsTheRunOnceInItsOrder) {
  Load();
  CompletionProbe probe;
  // The hub is static and the probe is a local variable, so the matching Unsubscribe at the end of
  // the test must be kept; otherwise the hub would hold a pointer to an object that is gone.
  game::EventManager::OnLevelCompleted.Subscribe(&probe, &CompletionProbe::OnLevelCompleted);
  CoinAccountsManager::Instance->goldCount = 12;
  CoinAccountsManager::Instance->currentGold = 12;
  Level().currentLevelExp = 119;
  SetHeight(60.0f);
  Frames(1);
  ASSERT_FALSE(E().Data().Exists(game::GoldAmountFileName)) << "gold is not stored while the run goes on";

  SetHeight(120.5f);
  Frames(1);
  EXPECT_TRUE(Level().isLevelComplete);
  EXPECT_EQ(probe.raises, 1);
  EXPECT_TRUE(probe.completeAtRaise) << "marked complete before the announcement";
  EXPECT_EQ(probe.bestAtRaise, 0) << "the best distance is stored after the announcement";
  EXPECT_FALSE(probe.goldSavedAtRaise) << "the gold is saved after the announcement";
  EXPECT_EQ(GameStatsManager::Instance->levelCompleteCount, 1);

  EXPECT_EQ(Level().distance, 120);
  EXPECT_EQ(Level().levelMeter->Value(), 100.0f) << "the meter stops at its maximum";
  EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::Distance), 120);
  EXPECT_EQ(TextAt("LevelCompletePanel/Distance"), "Distance Covered: 120 M");
  EXPECT_EQ(TextAt("LevelCompletePanel/Best"), "Farthest Distance Covered: 120 M");
  EXPECT_EQ(Stored<GoldAmount>(E()), (GoldAmount{12, 12, 0}));
  // Slot 0 plays at the volume and pitch the latest caller left on the shared source.
  const engine::AudioSource* sound = game::SoundFXManager::Instance->SFXAudio();
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(testing_support::Played(sound).size(), 1u);
  EXPECT_EQ(testing_support::Played(sound)[0].clip, "crash");
  EXPECT_FLOAT_EQ(testing_support::Played(sound)[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(testing_support::Played(sound)[0].pitch, 0.7f);
  EXPECT_TRUE(Level().playOnce);
  EXPECT_EQ(Level().currentLevelExp, 0);

  // The session controller shows the panel, raises the level and saves it, in the same frame.
  EXPECT_TRUE(PanelVisible("LevelCompletePanel"));
  EXPECT_EQ(Level().currentLevel, 2);
  EXPECT_EQ(Stored<LevelData>(E()), (LevelData{2, 0, 120}));
  // The save sets the marker as well; without it the next creation would ignore the file and start
  // at level 1 again.
  EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::Levels), 20);

  // The craft stays above the finish for ten more frames, so a completion decided by height alone
  // would run again in each of them.
  SetHeight(140.0f);
  Frames(10);
  EXPECT_EQ(probe.raises, 1) << "the completion runs once per run";
  EXPECT_EQ(testing_support::Played(sound).size(), 1u);
  EXPECT_EQ(Level().distance, 120) << "nothing is counted after the completion";
  EXPECT_EQ(GameStatsManager::Instance->levelCompleteCount, 1);
  game::EventManager::OnLevelCompleted.Unsubscribe(&probe, &CompletionProbe::OnLevelCompleted);
}

struct BestDistanceCase {
  const char* name;
  // A negative value means that no best distance has been stored; Prepare then leaves the key out.
  int storedBest;
  float height;
  bool completeLevel;  // else the run ends in game over
  int expectedBest;
};
void PrintTo(const BestDistanceCase& c, std::ostream* os) { *os << c.name; }

class BestDistance : public LevelManagerTest, public ::testing::WithParamInterface<BestDistanceCase> {
 protected:
  void Prepare() override {
    if (GetParam().storedBest >= 0) engine::Prefs::SetInt(game::PrefKeys::Distance, GetParam().storedBest);
  }
};

TEST_P(BestDistance, IsOnlyEverRaised) {
  const BestDistanceCase& c = GetParam();
  Load();
  SetHeight(c.height);
  Frames(1);
  ASSERT_EQ(Level().isLevelComplete, c.completeLevel);
  if (!c.completeLevel) {
    GameManager::Instance->isGameOver = true;
    Frames(3);
  }
  const std::string best = "Farthest Distance Covered: " + std::to_string(c.expectedBest) + " M";
  EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::Distance), c.expectedBest);
  EXPECT_EQ(TextAt(c.completeLevel ? "LevelCompletePanel/Best" : "GameOverPanel/Best"), best);
  if (!c.completeLevel) {
    EXPECT_EQ(TextAt("GameOverPanel/Distance"), "Distance Covered: " + std::to_string(Level().distance) + " M");
  }
}

// Level 1 is 100 long, so the cases below 100 take the game-over path and the others complete the
// level. A best of 120 survives a run of 80, and one of 90 gives way to 104.
INSTANTIATE_TEST_SUITE_P(
    , BestDistance,
    ::testing::Values(BestDistanceCase{"ShorterRunKeepsTheBest", 120, 80.0f, false, 120},
                      BestDistanceCase{"LongerRunRaisesIt", 60, 80.0f, false, 80},
                      BestDistanceCase{"FirstRunWithoutAKey", -1, 42.0f, false, 42},
                      BestDistanceCase{"NegativeHeightShowsZero", -1, -1.5f, false, 0},
                      BestDistanceCase{"CompletionBelowTheBest", 150, 100.0f, true, 150},
                      BestDistanceCase{"CompletionAboveTheBest", 90, 104.0f, true, 104}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredLevelTest, TotalDistanceGrowsOnlyWhenALevelIsCompleted) {
  storedLevel = 3;
  storedTotal = 500;
  Load();
  SetHeight(80.0f);
  Frames(1);
  GameManager::Instance->isGameOver = true;
  Frames(5);
  EXPECT_EQ(Level().totalDistance, 500);
  EXPECT_EQ(Stored<LevelData>(E()), (LevelData{3, 0, 500})) << "a run that ends in game over adds nothing";

  // The next run on the same data.
  E().LoadNow("Game");
  // The engine is kept, so the stored file carries over. This run reaches 104.2, which counts as
  // 104: the total becomes 500 + 104 = 604 and level 3 becomes 4.
  craft_ = E().GetWorld().CreateObject("Craft")->AddComponent<game::Ship>();
  SetHeight(-1.5f);
  Frames(1);
  EXPECT_EQ(Level().totalDistance, 500);
  SetHeight(104.2f);
  Frames(1);
  EXPECT_EQ(Stored<LevelData>(E()), (LevelData{4, 0, 604}));
}

TEST_F(LevelManagerTest, WithoutASessionControllerNothingIsCounted) {
  Load(/*session=*/false);
  // At 150 a run would be past the end of level 1, but without the controller the read-out is not
  // even written: it stays empty instead of showing 0 M.
  SetHeight(150.0f);
  Frames(3);
  EXPECT_EQ(Level().distance, 0);
  EXPECT_EQ(TextAt("DistanceText"), "");
  EXPECT_FALSE(Level().isLevelComplete);
}

// Every widget and the template are optional; without the live distance read-out the distance is
// never counted, so the level cannot complete.
TEST(LevelManagerWithoutWidgets, RunsAndNeverCompletes) {
  progress_testing::RegisterAll();
  engine::DataLibrary library;
  library.AddScreen("Bare", {{"objects",
                              {{{"name", "Session"}, {"components", {{{"type", "GameManager"}}}}},
                               {{"name", "LevelManager"}, {"components", {{{"type", "LevelManager"}}}}}}}});
  testing_support::TestEngine e(std::move(library));
  e->LoadNow("Bare");
  game::Ship* craft = e.World().CreateObject("Craft")->AddComponent<game::Ship>();
  // 150 lies above the 100 of level 1, so the height alone would be enough to complete the level.
  craft->GetTransform().SetPosition({0, 150, 0});
  e.Frames(3);
  EXPECT_EQ(LevelManager::Instance->levelExpLength, 100);
  EXPECT_FALSE(LevelManager::Instance->spawnedFinishLine.IsSet());
  EXPECT_EQ(LevelManager::Instance->distance, 0);
  EXPECT_FALSE(LevelManager::Instance->isLevelComplete);
  // Ending the run must also work without the panels and their texts; as no distance was counted,
  // the best distance stays 0.
  GameManager::Instance->isGameOver = true;
  e.Frames(2);
  EXPECT_EQ(engine::Prefs::GetInt(game::PrefKeys::Distance), 0);
}

}  // namespace
