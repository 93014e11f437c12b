#include <gtest/gtest.h>

#include "CrashProbe.h"

namespace {

using testing_support::Crashed;
using testing_support::FirstFrame;
using testing_support::kClimb;
using testing_support::ReadDump;
using testing_support::RunGame;
using testing_support::TempDir;

bool Visible(const nlohmann::json& dump, const std::string& widget) {
  return dump["widgets"].contains(widget) && dump["widgets"][widget]["visible"] == true;
}

// The active hazard of the hazard list nearest to the craft, as its index; -1 when none is active.
int NearestActiveHazard(const nlohmann::json& d) {
  const float y = d["Ship"]["position"][1].get<float>();
  int best = -1;
  float bestDistance = 1e9f;
  const nlohmann::json& list = d["WorldCreator"]["hazardsList"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const float distance = std::abs(list[i]["position"][1].get<float>() - y);
    if (list[i]["active"] == true && distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

class FullRunEndToEnd : public ::testing::Test {
 protected:
  std::string Dump(const std::string& name) { return "dump " + (work_.Path() / name).string() + "\n"; }
  nlohmann::json Read(const std::string& name) { return ReadDump(work_.Path() / name); }
  // The frame count at the end of `script`.
  long FramesOf(const std::string& script) {
    TempDir data;
    return RunGame(work_.Path(), data.Path(), script).dump["frame"].get<long>();
  }
  static std::string Frames(long n) { return "frames " + std::to_string(n) + "\n"; }
  TempDir work_;
};

// Splash, the game screen in pre-start, the start tap, flight, a crash, the continue offer, the
// advertisement, the continue, a second crash, game over, home and a fresh game screen.
TEST_F(FullRunEndToEnd, ARunFromTheSplashThroughOneContinueToGameOverAndAFreshScreen) {
  const std::string start = "wait 1.6\n" + Dump("prestart.json") + kClimb;
  const auto crash = FirstFrame(work_.Path(), start, Crashed);
  ASSERT_TRUE(crash) << "the climb never crashed";
  const long started = FramesOf(start);
  // A second into the offer: continue, watch the advertisement, fly on.
  const std::string resumedRun = start + Frames(*crash + 60 - started) + Dump("offer.json") +
                                 "up\nframes 1\ntap ContinueButton\nwait 5.1\n" + Dump("granted.json") +
                                 "down 0.5 0.8\nframes 4\n" + Dump("resumed.json") + "wait 2\n" + Dump("flying.json");
  // Straight on, the rest of the level may be clear: steer aside until a course leads into a
  // second hazard before the level is complete.
  std::string continued;
  std::optional<long> second;
  for (const char* steer : {"move 0.9 0.8\n", "move 0.7 0.8\n", "move 0.3 0.8\n", "move 0.1 0.8\n"}) {
    continued = resumedRun + steer;
    second = FirstFrame(work_.Path(), continued,
                        [](const nlohmann::json& d) { return Crashed(d) && d["ContinueTimer"]["runOnce"] == true; }, {}, 20);
    if (second) break;
  }
  ASSERT_TRUE(second) << "no way of steering led the continued climb into a second crash";
  const long flown = FramesOf(continued);
  // The second crash goes to game over 0.5 s later; a pause right after it holds that wait.
  const std::string script = continued + Frames(*second - flown) + "up\nkey escape\nframes 1\nwait 2\n" + Dump("paused.json") +
                             "key escape\nframes 1\nwait 0.6\n" + Dump("over.json") + "tap HomeButton\nframes 2\n";
  TempDir data;
  const auto run = RunGame(work_.Path(), data.Path(), script);
  ASSERT_EQ(run.status, 0) << run.errors;

  const nlohmann::json prestart = Read("prestart.json");
  EXPECT_EQ(prestart["screen"], "Game");
  EXPECT_TRUE(Visible(prestart, "HudCanvas/TitleText"));
  EXPECT_FALSE(Visible(prestart, "HudCanvas/PauseButton"));

  const nlohmann::json offer = Read("offer.json");
  EXPECT_TRUE(Visible(offer, "SessionCanvas/ContinuePanel"));
  EXPECT_LT(offer["ContinueTimer"]["timer"].get<float>(), 10.0f);
  EXPECT_EQ(offer["AdManager"]["hasRewardedLoaded"], true);

  const nlohmann::json granted = Read("granted.json");
  EXPECT_EQ(granted["ContinueTimer"]["runOnce"], true);
  EXPECT_EQ(granted["Ship"]["active"], true) << "the craft is back under the camera";
  EXPECT_EQ(granted["Ship"]["respawn"], true);

  // Back on the hazard it crashed into, which touches it and switches itself off; the run goes on.
  const nlohmann::json resumed = Read("resumed.json");
  EXPECT_EQ(resumed["Ship"]["isHitGround"], true) << "the returned craft sits on the hazard";
  const int hazard = NearestActiveHazard(resumed);
  ASSERT_GE(hazard, 0);
  const nlohmann::json flying = Read("flying.json");
  EXPECT_EQ(flying["Ship"]["active"], true) << "still flying two seconds after the run resumed";
  EXPECT_EQ(flying["DestroyManager"]["isDestroyed"], false);
  EXPECT_GT(flying["Ship"]["position"][1].get<float>(), resumed["Ship"]["position"][1].get<float>() + 3);
  EXPECT_EQ(flying["WorldCreator"]["hazardsList"][hazard]["active"], false);

  const nlohmann::json paused = Read("paused.json");
  EXPECT_EQ(paused["timeScale"], 0.0);
  EXPECT_FALSE(Visible(paused, "SessionCanvas/GameOverPanel")) << "the 0.5 s wait stands still";
  EXPECT_EQ(paused["GameManager"]["isGameOver"], false);
  const nlohmann::json over = Read("over.json");
  EXPECT_TRUE(Visible(over, "SessionCanvas/GameOverPanel"));
  EXPECT_FALSE(Visible(over, "SessionCanvas/ContinuePanel")) << "no second offer";
  EXPECT_EQ(over["prefs"]["DeathCount"], 1);

  EXPECT_EQ(run.dump["screen"], "Game");
  EXPECT_EQ(run.dump["GameManager"]["hasGameStarted"], false);
  EXPECT_EQ(run.dump["GameManager"]["isGameOver"], false);
  EXPECT_EQ(run.dump["AdManager"]["hasWatched"], false) << "a fresh adapter";
  EXPECT_TRUE(Visible(run.dump, "HudCanvas/TitleText"));
  EXPECT_EQ(run.dump["timeScale"], 1.0);
}

}  // namespace
