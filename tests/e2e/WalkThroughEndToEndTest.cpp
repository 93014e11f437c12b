#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CourseWithoutHazards.h"
#include "support/ChildProcess.h"
#include "support/RunGame.h"

// One player's afternoon with the game, played from the splash screen to a bought and equipped
// glider in one launch, the way a person would: every step is input (taps, a held and slid finger,
// the back key), and the state dump after each step is checked for what the player sees then.
namespace {

using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;

// Two bars across the middle of the course, where a finger held at the bottom centre flies into
// them; the spawner, death boxes and booster are gone, so that nothing else ends or protects a run
// and a finger held to the side flies past the bars to the finish line. The first bar is low
// enough to crash into a few seconds after the start; the second is far enough above it that the
// continued glider's grace period is over when it gets there, and low enough that the best
// distance of the run stays below every distance glider's threshold.
constexpr float kFirstBar = 15;
constexpr float kSecondBar = 45;

std::filesystem::path CourseWithTwoBars(const std::filesystem::path& work) {
  const std::filesystem::path data = testing_support::CourseWithoutHazards(work);
  const std::filesystem::path part = data / "screens" / "parts" / "game-world.json";
  json world = json::parse(ReadFile(part));
  json kept = json::array();
  for (const json& object : world["objects"]) {
    bool booster = false;
    for (const json& component : object.value("components", json::array()))
      booster = booster || component["type"] == "PowerUpCreator";
    if (!booster) kept.push_back(object);
  }
  for (const float y : {kFirstBar, kSecondBar}) {
    kept.push_back({{"name", "Bar" + std::to_string(static_cast<int>(y))},
                    {"tag", "Hazard"},
                    {"position", {0, y, 0}},
                    {"components",
                     {{{"type", "Hazard"}, {"kind", "Block"}},
                      {{"type", "ShapeRenderer"}, {"shape", "box"}, {"size", {1.6, 0.5}}, {"color", "#d93a50"}},
                      {{"type", "BoxCollider2D"}, {"size", {1.6, 0.5}}}}}});
  }
  world["objects"] = kept;
  std::ofstream(part) << world.dump(2);
  return data;
}

struct ShippedGlider {
  int index = -1;
  std::string model;
  int threshold = 0;
  std::string craft;
};

// The shipped catalogue's gliders in order, with the craft flown for each.
std::vector<ShippedGlider> ShippedGliders() {
  const std::filesystem::path data = UPDRAFT_DATA_DIR;
  const json gliders =
      json::parse(ReadFile(data / "templates" / "gliders.json"))["GliderCatalogue"]["components"][0]["gliders"];
  const json craft = json::parse(ReadFile(data / "screens" / "parts" / "game-craft.json"));
  std::vector<ShippedGlider> all;
  for (std::size_t i = 0; i < gliders.size(); ++i)
    all.push_back({static_cast<int>(i), gliders[i]["shipType"].get<std::string>(),
                   gliders[i]["conditionLength"].get<int>(),
                   craft["objects"][0]["components"][0]["ships"][i].get<std::string>()});
  return all;
}

// The first glider after glider 0 whose condition is `condition` and whose threshold is below
// `below`.
ShippedGlider FirstOf(const char* condition, int below = 1 << 30) {
  const json gliders = json::parse(ReadFile(std::filesystem::path(UPDRAFT_DATA_DIR) / "templates" /
                                            "gliders.json"))["GliderCatalogue"]["components"][0]["gliders"];
  for (const ShippedGlider& g : ShippedGliders())
    if (g.index > 0 && gliders[g.index]["shipCondition"] == condition && g.threshold < below) return g;
  ADD_FAILURE() << "the shipped catalogue has no " << condition << " glider below " << below;
  return {};
}

// A widget by its object's name, wherever the layout puts it: the dump lists widgets by path.
json Widget(const json& dump, const std::string& name) {
  for (const auto& [path, widget] : dump["widgets"].items())
    if (path == name || (path.size() > name.size() && path.compare(path.size() - name.size() - 1, std::string::npos,
                                                                   "/" + name) == 0))
      return widget;
  return nullptr;
}

bool Visible(const json& dump, const std::string& name) {
  const json w = Widget(dump, name);
  return w.is_object() && w["visible"] == true;
}

// Present in the layout and not shown: a name that is not there at all fails.
bool Hidden(const json& dump, const std::string& name) {
  const json w = Widget(dump, name);
  return w.is_object() && w["visible"] == false;
}

std::string Text(const json& dump, const std::string& name) {
  const json w = Widget(dump, name);
  return w.is_object() ? w.value("text", "") : "";
}

const char* const kPreStart[] = {"TitleText", "HoldToFlyText", "SettingsButton", "SkinsButton"};
const char* const kFlight[] = {"PauseButton", "DistanceText"};
const char* const kEndPanels[] = {"ContinuePanel", "GameOverPanel", "LevelCompletePanel", "PausePanel"};
const std::string kContinuePanel = "ContinuePanel";
const std::string kGameOverPanel = "GameOverPanel";
const std::string kLevelCompletePanel = "LevelCompletePanel";
const std::string kNotice = "GliderUnlockedPanel";

// A fresh run's start screen: the pre-start layout and no panel up.
void ExpectStartScreen(const json& d, int level) {
  EXPECT_EQ(d["screen"], "Game");
  EXPECT_EQ(d["GameManager"]["hasGameStarted"], false);
  EXPECT_EQ(d["GameManager"]["isGameOver"], false);
  EXPECT_EQ(d["timeScale"], 1.0);
  for (const char* w : kPreStart) EXPECT_TRUE(Visible(d, w)) << w;
  for (const char* w : kFlight) EXPECT_TRUE(Hidden(d, w)) << w;
  for (const char* w : kEndPanels) EXPECT_TRUE(Hidden(d, w)) << w;
  EXPECT_EQ(d["LevelManager"]["currentLevel"], level);
  EXPECT_EQ(Text(d, "LevelText"), "Level " + std::to_string(level));
}

// The gold on the screen is the account's.
void ExpectGoldShown(const json& d) {
  const int gold = d["CoinAccountsManager"]["goldCount"].get<int>();
  bool shown = false;
  for (const auto& [path, widget] : d["widgets"].items())
    shown = shown || (path.find("GoldDisplay") != std::string::npos && widget.value("text", "") == std::to_string(gold));
  EXPECT_TRUE(shown) << "no gold display reads " << gold;
}

class WalkThroughEndToEnd : public ::testing::Test {
 protected:
  std::string Dump(const std::string& name) { return "dump " + (work_.Path() / (name + ".json")).string() + "\n"; }
  json Read(const std::string& name) { return json::parse(ReadFile(work_.Path() / (name + ".json")), nullptr, false); }

  // The player's data directory prepared with the save tool, as a player who edits a save would.
  void SaveTool(std::vector<std::string> args) {
    args.insert(args.begin(), std::string(UPDRAFT_BINARY_DIR) + "/updraft-save");
    testing_support::ChildProcess tool(args, work_.Path() / "tool.out", work_.Path() / "tool.err");
    ASSERT_TRUE(tool.Started());
    ASSERT_EQ(tool.Wait(std::chrono::seconds(30)), 0) << ReadFile(work_.Path() / "tool.err");
  }

  TempDir work_, player_;
};

TEST_F(WalkThroughEndToEnd, FromTheSplashThroughACrashAContinueAGameOverACompletedLevelToABoughtAndEquippedGlider) {
  const ShippedGlider bought = FirstOf("GoldAmount");
  // The glider the completed level earns: the first distance glider within the first level's
  // length, and above what the first run reaches.
  const ShippedGlider earned = FirstOf("Distance", 100);
  ASSERT_GE(bought.index, 0);
  ASSERT_GE(earned.index, 0);
  ASSERT_GT(earned.threshold, kSecondBar) << "the first run would already earn it";
  const int startingGold = bought.threshold + 20;
  {
    std::ofstream(work_.Path() / "gold.json")
        << json{{"class", "GoldAmount"}, {"members", {{"goldCount", startingGold}}}}.dump();
    SaveTool({"encode", "GoldAmount", (work_.Path() / "gold.json").string(), (player_.Path() / "coinAccounts.dat").string()});
  }
  const std::filesystem::path course = CourseWithTwoBars(work_.Path());
  const std::string picture = "Picture" + std::to_string(bought.index);
  const std::string earnedPicture = "Picture" + std::to_string(earned.index);

  const std::string script =
      // The splash screen, then the game screen by itself.
      "frames 2\n" + Dump("splash") + "wait 3\n" + Dump("prestart") +
      // The start tap, and a finger held at the bottom centre: the glider climbs into the first bar.
      "tap TapToStart\nframes 1\ndown 0.5 0.8\nwait 1\n" + Dump("flying") + "wait 5\n" + Dump("crashed") +
      // Continue, watch the advertisement to its end, fly on into the second bar.
      "up\nframes 1\ntap ContinueButton\nframes 2\n" + Dump("advertisement") + "wait 5.2\n" + Dump("continued") +
      "down 0.5 0.8\nwait 9\n" + Dump("over") +
      // Home, and the next run: the finger slides to the left edge and the glider flies past both
      // bars to the finish line.
      "up\nframes 1\ntap HomeButton\nframes 2\n" + Dump("home") + "tap TapToStart\nframes 1\ndown 0.5 0.8\nframes 2\n" +
      "move 0.12 0.8\nwait 1\n" + Dump("steering") +
      // A pause on the way, with the back key; the finger is lifted to press the resume button and
      // put down again where it was.
      "key escape\nframes 1\nup\nwait 2\n" + Dump("paused") + "tap ResumeButton\nframes 2\n" + Dump("resumed") +
      "down 0.12 0.8\nwait 24\n" + Dump("complete") +
      // The next level: the completed level's best distance earns a glider, announced on the start
      // screen; the notice's button opens the glider screen.
      "up\nframes 1\ntap NextLevelButton\nframes 2\n" + Dump("nextlevel") + "tap EquipButton\nframes 2\n" +
      Dump("gliders") +
      // Buy the gold glider with one press; then equip the earned one; back to the game screen.
      "tap " + picture + "\nframes 2\n" + Dump("selected") + "tap BuyButton\nframes 2\n" + Dump("bought") +
      "tap " + earnedPicture + "\nframes 2\n" + Dump("owned") + "tap BuyButton\nframes 2\n" + Dump("equipped") + "key escape\nframes 3\n" + Dump("back") +
      // Done for the day: the back key on the start screen asks whether to quit, and yes quits at
      // once, long before the script's last wait is over.
      "key escape\nframes 2\n" + Dump("quit") + "tap YesButton\nwait 10\n";

  const auto run = RunGame(work_.Path(), player_.Path(), script, {"--data", course.string(), "--seed", "5"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.dump.is_object()) << run.errors;

  {
    SCOPED_TRACE("splash");
    const json d = Read("splash");
    EXPECT_EQ(d["screen"], "Splash");
    EXPECT_FALSE(d.contains("GameManager"));
  }
  {
    SCOPED_TRACE("the start screen");
    const json d = Read("prestart");
    ExpectStartScreen(d, 1);
    EXPECT_EQ(d["CoinAccountsManager"]["goldCount"], startingGold) << "the prepared save is read";
    ExpectGoldShown(d);
    EXPECT_EQ(d["ShipSelectManager"]["currentShip"]["name"], ShippedGliders()[0].craft) << "the first glider is flown";
    EXPECT_TRUE(Hidden(d, kNotice)) << "nothing earned yet";
    EXPECT_FALSE(d["prefs"].contains("DeathCount"));
  }
  {
    SCOPED_TRACE("flying");
    const json d = Read("flying");
    EXPECT_EQ(d["GameManager"]["hasGameStarted"], true);
    for (const char* w : kPreStart) EXPECT_TRUE(Hidden(d, w)) << w;
    for (const char* w : kFlight) EXPECT_TRUE(Visible(d, w)) << w;
    EXPECT_EQ(d["Ship"]["active"], true);
    const int distance = d["LevelManager"]["distance"].get<int>();
    EXPECT_GT(distance, 0);
    EXPECT_LT(distance, kFirstBar);
    EXPECT_EQ(Text(d, "DistanceText"), std::to_string(distance) + " M");
  }
  int firstCrashDistance = 0;
  {
    SCOPED_TRACE("the crash into the first bar, and the continue offer");
    const json d = Read("crashed");
    EXPECT_EQ(d["DestroyManager"]["isDestroyed"], true);
    EXPECT_EQ(d["Ship"]["active"], false);
    firstCrashDistance = d["LevelManager"]["distance"].get<int>();
    EXPECT_NEAR(firstCrashDistance, kFirstBar, 1.5);
    EXPECT_TRUE(Visible(d, kContinuePanel));
    EXPECT_TRUE(Hidden(d, kGameOverPanel));
    EXPECT_GT(d["ContinueTimer"]["timer"].get<float>(), 0) << "the offer still counts down";
    EXPECT_LT(d["ContinueTimer"]["timer"].get<float>(), 10);
    EXPECT_EQ(d["GameManager"]["isGameOver"], false);
    EXPECT_FALSE(d["prefs"].contains("DeathCount"));
  }
  {
    SCOPED_TRACE("the advertisement");
    const json d = Read("advertisement");
    EXPECT_EQ(d["AdService"]["overlay"]["showing"], true);
    EXPECT_EQ(d["ContinueTimer"]["hasBeenPressed"], true);
  }
  {
    SCOPED_TRACE("continued");
    const json d = Read("continued");
    EXPECT_EQ(d["AdService"]["overlay"]["showing"], false);
    EXPECT_EQ(d["AdManager"]["hasWatched"], true);
    EXPECT_TRUE(Hidden(d, kContinuePanel));
    EXPECT_EQ(d["DestroyManager"]["isDestroyed"], false);
    EXPECT_EQ(d["Ship"]["active"], true) << "the glider is back";
    EXPECT_EQ(d["Ship"]["respawn"], true) << "in its grace period";
    EXPECT_GE(d["LevelManager"]["distance"].get<int>(), firstCrashDistance - 2) << "the glider is back where it crashed";
  }
  int bestAfterFirstRun = 0;
  {
    SCOPED_TRACE("the second crash, into the second bar: game over");
    const json d = Read("over");
    EXPECT_EQ(d["GameManager"]["isGameOver"], true);
    EXPECT_TRUE(Visible(d, kGameOverPanel));
    EXPECT_TRUE(Hidden(d, kContinuePanel)) << "a continue is offered once per run";
    EXPECT_EQ(d["prefs"]["DeathCount"], 1);
    const int distance = d["LevelManager"]["distance"].get<int>();
    EXPECT_NEAR(distance, kSecondBar, 1.5);
    EXPECT_EQ(d["prefs"]["Distance"], distance) << "the best distance so far";
    EXPECT_EQ(Text(d, "YourDistanceText"), "Distance Covered: " + std::to_string(distance) + " M");
    EXPECT_EQ(Text(d, "YourFarthestDistanceText"),
              "Farthest Distance Covered: " + std::to_string(distance) + " M");
    EXPECT_EQ(d["files"]["/coinAccounts.dat"]["members"]["goldCount"], d["CoinAccountsManager"]["goldCount"])
        << "the run's gold is saved";
    EXPECT_EQ(d["files"]["/levelData.dat"], "absent") << "no level was completed";
    bestAfterFirstRun = distance;
  }
  int goldAtHome = 0;
  {
    SCOPED_TRACE("home");
    const json d = Read("home");
    ExpectStartScreen(d, 1);
    EXPECT_EQ(d["AdManager"]["hasWatched"], false) << "a fresh run";
    EXPECT_EQ(d["ContinueTimer"]["timer"], 10.0);
    EXPECT_TRUE(Hidden(d, kNotice)) << "the best distance earns no glider yet";
    EXPECT_EQ(d["prefs"]["DeathCount"], 1);
    goldAtHome = d["CoinAccountsManager"]["goldCount"].get<int>();
    EXPECT_GE(goldAtHome, startingGold);
    ExpectGoldShown(d);
  }
  {
    SCOPED_TRACE("steering");
    const json d = Read("steering");
    EXPECT_LT(d["Ship"]["position"][0].get<float>(), -1.2f) << "the glider slid towards the finger";
    EXPECT_EQ(d["Ship"]["active"], true);
  }
  {
    SCOPED_TRACE("paused and resumed");
    const json paused = Read("paused");
    EXPECT_EQ(paused["timeScale"], 0.0);
    EXPECT_TRUE(Visible(paused, "PausePanel"));
    const json resumed = Read("resumed");
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_TRUE(Hidden(resumed, "PausePanel"));
    EXPECT_NEAR(resumed["Ship"]["position"][1].get<float>(), paused["Ship"]["position"][1].get<float>(), 0.5f)
        << "the paused seconds did not fly";
  }
  int completedDistance = 0;
  {
    SCOPED_TRACE("the level complete");
    const json d = Read("complete");
    EXPECT_EQ(d["LevelManager"]["isLevelComplete"], true);
    EXPECT_EQ(d["DestroyManager"]["isDestroyed"], false);
    EXPECT_TRUE(Visible(d, kLevelCompletePanel));
    EXPECT_TRUE(Hidden(d, kGameOverPanel));
    EXPECT_EQ(d["LevelManager"]["currentLevel"], 2) << "the next level is stored";
    EXPECT_EQ(d["files"]["/levelData.dat"]["members"]["currentLevel"], 2);
    EXPECT_EQ(d["prefs"]["Levels"], 20);
    completedDistance = d["LevelManager"]["distance"].get<int>();
    EXPECT_GE(completedDistance, d["LevelManager"]["levelExpLength"].get<int>());
    EXPECT_GT(completedDistance, bestAfterFirstRun);
    EXPECT_EQ(d["prefs"]["Distance"], completedDistance);
    EXPECT_EQ(Text(d, "DistanceCoveredText"),
              "Distance Covered: " + std::to_string(completedDistance) + " M");
    EXPECT_EQ(Text(d, "NewDistanceCoveredText"),
              "Farthest Distance Covered: " + std::to_string(completedDistance) + " M");
    EXPECT_EQ(d["prefs"]["DeathCount"], 1) << "a completed level is no death";
    EXPECT_EQ(d["files"]["/coinAccounts.dat"]["members"]["goldCount"], d["CoinAccountsManager"]["goldCount"]);
  }
  int goldOnGliderScreen = 0;
  {
    SCOPED_TRACE("the next level, with a glider earned");
    const json d = Read("nextlevel");
    EXPECT_EQ(d["screen"], "Game");
    EXPECT_EQ(d["LevelManager"]["currentLevel"], 2);
    EXPECT_EQ(Text(d, "LevelText"), "Level 2");
    EXPECT_GT(d["LevelManager"]["levelExpLength"].get<int>(), 0);
    EXPECT_TRUE(Visible(d, kNotice)) << "the new-glider notice";
    EXPECT_EQ(d["NewGliderUnlocked"][0]["unlockedSkin"], earned.index);
    EXPECT_EQ(d["GliderCatalogue"][earned.index]["isUnlocked"], true);
    EXPECT_EQ(d["GliderCatalogue"][earned.index]["isEquipped"], false);
  }
  {
    SCOPED_TRACE("the glider screen, opened from the notice");
    const json d = Read("gliders");
    EXPECT_EQ(d["screen"], "Skins");
    const json& stored = d["files"]["/skinsManager.dat"]["members"];
    EXPECT_EQ(stored["currentSkin"], earned.index);
    EXPECT_EQ(stored["gliderShips"][earned.index]["isUnlocked"], true);
    EXPECT_EQ(stored["gliderShips"][earned.index]["isEquipped"], false);
    EXPECT_EQ(stored["gliderShips"][0]["isEquipped"], true) << "the first glider is still the one flown";
    goldOnGliderScreen = d["CoinAccountsManager"]["goldCount"].get<int>();
    EXPECT_GE(goldOnGliderScreen, bought.threshold);
    ExpectGoldShown(d);
  }
  {
    SCOPED_TRACE("the gold glider selected");
    const json d = Read("selected");
    EXPECT_EQ(d["SkinsManager"]["focus"], bought.index);
    EXPECT_EQ(d["SkinsManager"]["lockedText"], "Purchase this skin for " + std::to_string(bought.threshold) + " Gold");
    EXPECT_EQ(d["SkinsManager"]["buyBtnText"], "Buy");
  }
  {
    SCOPED_TRACE("bought");
    const json d = Read("bought");
    EXPECT_EQ(d["CoinAccountsManager"]["goldCount"], goldOnGliderScreen - bought.threshold);
    EXPECT_EQ(d["files"]["/coinAccounts.dat"]["members"]["goldCount"], goldOnGliderScreen - bought.threshold);
    ExpectGoldShown(d);
    EXPECT_EQ(d["SkinsManager"]["lockedText"], "Skin Equipped");
    EXPECT_EQ(d["SkinsManager"]["buyBtnText"], "Equipped");
    EXPECT_EQ(d["GliderCatalogue"][bought.index]["isUnlocked"], true);
    EXPECT_EQ(d["GliderCatalogue"][bought.index]["isEquipped"], true);
    EXPECT_EQ(d["GliderCatalogue"][0]["isEquipped"], false);
    EXPECT_EQ(d["files"]["/skinsManager.dat"]["members"]["gliderShips"][bought.index]["isEquipped"], true);
  }
  {
    SCOPED_TRACE("the earned glider selected");
    const json d = Read("owned");
    EXPECT_EQ(d["SkinsManager"]["lockedText"], "Skin Unlocked");
    EXPECT_EQ(d["SkinsManager"]["buyBtnText"], "Equip");
    EXPECT_EQ(d["SkinsManager"]["buyBtnAcceptsPresses"], true);
  }
  {
    SCOPED_TRACE("the earned glider equipped instead");
    const json d = Read("equipped");
    EXPECT_EQ(d["SkinsManager"]["focus"], earned.index);
    EXPECT_EQ(d["SkinsManager"]["buyBtnText"], "Equipped");
    EXPECT_EQ(d["GliderCatalogue"][earned.index]["isEquipped"], true);
    EXPECT_EQ(d["GliderCatalogue"][bought.index]["isEquipped"], false);
    EXPECT_EQ(d["GliderCatalogue"][bought.index]["isUnlocked"], true) << "a bought glider stays owned";
    const json& ships = d["files"]["/skinsManager.dat"]["members"]["gliderShips"];
    EXPECT_EQ(ships[earned.index]["isEquipped"], true);
    EXPECT_EQ(ships[bought.index]["isEquipped"], false);
    EXPECT_EQ(d["CoinAccountsManager"]["goldCount"], goldOnGliderScreen - bought.threshold) << "equipping is free";
  }
  {
    SCOPED_TRACE("back on the game screen");
    const json d = Read("back");
    ExpectStartScreen(d, 2);
    EXPECT_EQ(d["ShipSelectManager"]["currentShip"]["name"], earned.craft) << "the equipped glider is flown";
    EXPECT_EQ(d["CoinAccountsManager"]["goldCount"], goldOnGliderScreen - bought.threshold);
    EXPECT_EQ(d["prefs"]["SkinsManager"], 20);
    EXPECT_EQ(d["prefs"]["DeathCount"], 1);
    EXPECT_EQ(d["prefs"]["Distance"], completedDistance);
    EXPECT_EQ(d["log"], json{"Ad show"}) << "the advertisement's one line and nothing else";
  }
  {
    SCOPED_TRACE("quit");
    const json asked = Read("quit");
    EXPECT_TRUE(Visible(asked, "QuitPanel"));
    EXPECT_EQ(asked["GameManager"]["hasGameStarted"], false);
    EXPECT_LE(run.dump["frame"].get<long>(), asked["frame"].get<long>() + 3) << "the game ended with the yes";
  }
}

}  // namespace
