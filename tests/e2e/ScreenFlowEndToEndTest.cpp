/*
 * Drives the game through its screens with scripts of taps, keys and waits, and checks which
 * widgets show and what state each step leaves. A test joins its whole script into one string,
 * runs it to the end with RunGame, and only then reads the dumps that the script wrote on the way;
 * run.dump holds the state at the end. The widget lists describe the layout before the start and
 * in flight, so that several tests can hold a screen against the same picture.
 */
#include <gtest/gtest.h>

#include "CrashProbe.h"

namespace {

using testing_support::CrashFrame;
using testing_support::kClimb;
using testing_support::ReadDump;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::UpToFrame;

bool Visible(const nlohmann::json& dump, const std::string& widget) {
  // A widget missing from the dump counts as hidden. The contains test has to come first, because
  // operator[] on a const json object must not be given a key that is absent.
  return dump["widgets"].contains(widget) && dump["widgets"][widget]["visible"] == true;
}

const char* const kPreStartShown[] = {"HudCanvas/TitleText", "HudCanvas/HoldToFlyText", "HudCanvas/MoveToGlideText",
                                      "HudCanvas/TutHand",   "HudCanvas/TutHand2",      "HudCanvas/SettingsButton",
                                      "HudCanvas/SkinsButton"};
const char* const kFlightShown[] = {"HudCanvas/PauseButton", "ProgressHud/DistanceText"};
// Hidden on a fresh screen for a player with no game over yet; RateButton belongs here only under
// that condition, since it does show after the first game over.
const char* const kHiddenPanels[] = {"SessionCanvas/ContinuePanel", "SessionCanvas/GameOverPanel",
                                     "SessionCanvas/LevelCompletePanel", "HudCanvas/PausePanel",
                                     "HudCanvas/QuitPanel", "HudCanvas/RateButton", "HudCanvas/SettingsPanel"};

class ScreenFlowEndToEnd : public ::testing::Test {
 protected:
  // Only builds a script line; the file appears when the game reaches that line. The closing
  // newline lets the next command be appended directly.
  std::string Dump(const std::string& name) { return "dump " + (work_.Path() / name).string() + "\n"; }
  nlohmann::json Read(const std::string& name) { return ReadDump(work_.Path() / name); }
  // gtest builds a new fixture for each test, so each one starts with new directories and no saved
  // progress.
  TempDir work_, data_;
};

TEST_F(ScreenFlowEndToEnd, TheGameScreenOpensInItsPreStartLayoutAndTheStartTapSwitchesItInOneFrame) {
  // Without --screen the game takes its default start, and the wait has to bring it to the Game
  // screen. Nothing follows the tap, so a switch that came a frame late would fail the checks on
  // run.dump.
  const auto run = RunGame(work_.Path(), data_.Path(), "wait 1.6\n" + Dump("prestart.json") + "tap TapToStart\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json prestart = Read("prestart.json");
  ASSERT_EQ(prestart["screen"], "Game");
  for (const char* w : kPreStartShown) EXPECT_TRUE(Visible(prestart, w)) << w;
  for (const char* w : kFlightShown) EXPECT_FALSE(Visible(prestart, w)) << w;
  for (const char* w : kHiddenPanels) EXPECT_FALSE(Visible(prestart, w)) << w;
  // The tap's own frame sets the flag; the HUD switches all of it in that frame.
  for (const char* w : kPreStartShown) EXPECT_FALSE(Visible(run.dump, w)) << w;
  for (const char* w : kFlightShown) EXPECT_TRUE(Visible(run.dump, w)) << w;
  EXPECT_EQ(run.dump["GameManager"]["hasGameStarted"], true);
}

TEST_F(ScreenFlowEndToEnd, TheMenuShowsOnePageAtATimeAndCloses) {
  const auto run = RunGame(work_.Path(), data_.Path(),
                           "tap SettingsButton\nframes 1\n" + Dump("open.json") + "tap NextPageButton\nframes 1\n" +
                               Dump("two.json") + "tap PreviousPageButton\nframes 1\n" + Dump("one.json") + "key escape\nframes 1\n",
                           {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string one = "HudCanvas/SettingsPanel/PageOne", two = "HudCanvas/SettingsPanel/PageTwo";
  const nlohmann::json open = Read("open.json");
  EXPECT_TRUE(Visible(open, "HudCanvas/SettingsPanel"));
  EXPECT_TRUE(Visible(open, one));
  EXPECT_FALSE(Visible(open, two));
  const nlohmann::json pageTwo = Read("two.json");
  EXPECT_FALSE(Visible(pageTwo, one));
  EXPECT_TRUE(Visible(pageTwo, two));
  EXPECT_TRUE(Visible(Read("one.json"), one));
  EXPECT_FALSE(Visible(run.dump, "HudCanvas/SettingsPanel")) << "the back key closes it before the start";
  EXPECT_TRUE(Visible(run.dump, "HudCanvas/QuitPanel")) << "and asks whether to quit";
}

TEST_F(ScreenFlowEndToEnd, TheBackKeyTogglesPauseAndHomeWhilePausedStartsAFreshRunAtFullSpeed) {
  // The key pauses, resumes and pauses again, so Home is tapped while time stands still; the
  // finger is lifted first. The final timeScale of 1.0 therefore shows that leaving a paused run
  // restores the speed.
  const auto run = RunGame(work_.Path(), data_.Path(),
                           kClimb + "wait 1\nkey escape\nframes 1\n" + Dump("paused.json") + "wait 1\nkey escape\nframes 1\n" +
                               Dump("resumed.json") + "key escape\nframes 1\nup\ntap PauseHomeButton\nframes 2\n",
                           {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json paused = Read("paused.json");
  EXPECT_EQ(paused["timeScale"], 0.0);
  EXPECT_TRUE(Visible(paused, "HudCanvas/PausePanel"));
  const nlohmann::json resumed = Read("resumed.json");
  EXPECT_EQ(resumed["timeScale"], 1.0);
  EXPECT_FALSE(Visible(resumed, "HudCanvas/PausePanel"));
  // Between the two dumps lie the one-second wait and the resuming key with its frame; equal times
  // mean that none of these added game time.
  EXPECT_DOUBLE_EQ(resumed["time"].get<double>(), paused["time"].get<double>()) << "the paused second did not count";
  EXPECT_EQ(run.dump["screen"], "Game");
  EXPECT_EQ(run.dump["timeScale"], 1.0);
  EXPECT_EQ(run.dump["GameManager"]["hasGameStarted"], false);
  for (const char* w : kPreStartShown) EXPECT_TRUE(Visible(run.dump, w)) << w;
  for (const char* w : kHiddenPanels) EXPECT_FALSE(Visible(run.dump, w)) << w;
}

TEST_F(ScreenFlowEndToEnd, AfterAGameOverHomeOpensAFreshScreenWhoseRateButtonOpensTheStoreAndLeavesWithTheStart) {
  // The probe is not given data_, so the death count of 1 below comes from the scripted run alone.
  const auto crash = CrashFrame(work_.Path());
  ASSERT_TRUE(crash);
  // The script goes on 60 frames past the crash: with a crash at frame 500 it is asked to reach
  // 560 before the finger lifts and NotNowButton is tapped.
  const auto run = RunGame(work_.Path(), data_.Path(),
                           kClimb + UpToFrame(*crash + 60) + "up\nframes 1\ntap NotNowButton\nframes 2\n" + Dump("over.json") +
                               "tap HomeButton\nframes 2\n" + Dump("home.json") + "tap RateButton\nframes 2\n" +
                               "tap TapToStart\nframes 2\n",
                           {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json over = Read("over.json");
  EXPECT_TRUE(Visible(over, "SessionCanvas/GameOverPanel"));
  EXPECT_EQ(over["prefs"]["DeathCount"], 1);
  const nlohmann::json home = Read("home.json");
  EXPECT_EQ(home["GameManager"]["isGameOver"], false) << "a fresh run";
  // The timer and the ad flag belong to one run and start over, while the saved death count
  // carries on and brings up the rate button.
  EXPECT_EQ(home["ContinueTimer"]["timer"], 10.0);
  EXPECT_EQ(home["AdManager"]["hasWatched"], false);
  EXPECT_TRUE(Visible(home, "HudCanvas/RateButton")) << "one game over so far";
  int themes = 0;
  // Each comparison adds 0 or 1, so a second theme started by the new screen would make the sum 2.
  for (const auto& sound : home["sounds"]) themes += sound["clip"] == "theme";
  EXPECT_EQ(themes, 1) << "the music is not started again";
  EXPECT_EQ(home["BGMController"]["clip"], "theme");
  EXPECT_EQ(run.dump["prefs"]["HasRated"], 1);
  EXPECT_EQ(run.dump["GameManager"]["hasGameStarted"], true);
  EXPECT_FALSE(Visible(run.dump, "HudCanvas/RateButton")) << "in flight it would sit under the steering finger";
  ASSERT_EQ(run.dump["links"].size(), 1u);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // and leaves the id itself open.
  EXPECT_EQ(run.dump["links"][0].get<std::string>().rfind("market://details?id=", 0), 0u);
}

TEST_F(ScreenFlowEndToEnd, TheGliderScreenOpensFromThePreStartScreenAndTheBackKeyStoresTheChoicesOnTheWayBack) {
  const auto run = RunGame(work_.Path(), data_.Path(),
                           "tap SkinsButton\nframes 2\n" + Dump("skins.json") + "key escape\nframes 2\n", {"--screen", "Game"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const nlohmann::json skins = Read("skins.json");
  EXPECT_EQ(skins["screen"], "Skins");
  EXPECT_FALSE(skins.contains("AdManager")) << "the glider screen has no advertising";
  // This dump is taken before the back key, so the file found at the end must have been written on
  // leaving the screen.
  EXPECT_EQ(skins["files"]["/skinsManager.dat"], "absent");
  EXPECT_EQ(run.dump["screen"], "Game");
  EXPECT_EQ(run.dump["GameManager"]["hasGameStarted"], false);
  EXPECT_TRUE(run.dump["files"]["/skinsManager.dat"].is_object()) << run.dump["files"].dump();
}

TEST_F(ScreenFlowEndToEnd, AWrongAdvertisingModeStopsBeforeAnythingRuns) {
  const auto run = RunGame(work_.Path(), data_.Path(), "frames 1\n", {"--ads", "sometimes"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("--ads needs one of ok, skip, unknown, fail-init, fail-load, fail-show, none"), std::string::npos)
      << run.errors;
}

}  // namespace
