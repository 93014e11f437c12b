#include <gtest/gtest.h>

#include <cmath>

#include "support/RunGame.h"

namespace {

using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;

// World x under a screen fraction, for the game camera (half height 5 on a 720 x 1280 screen).
float WorldX(float fraction) { return (fraction * 2 - 1) * 5 * 720.0f / 1280.0f; }

float Y(const json& section) { return section["position"][1].get<float>(); }
float X(const json& section) { return section["position"][0].get<float>(); }

// The real game, headless: the start tap, then a finger held right of centre, dragged left and lifted.
TEST(CraftEndToEnd, TheCraftClimbsAndFollowsTheFingerAndTheCameraClimbsWithIt) {
  TempDir work, data;
  const auto mark = [&](const char* name) { return "dump " + (work.Path() / name).string() + "\n"; };
  const auto run = RunGame(work.Path(), data.Path(),
                           "frames 2\n" + mark("prestart.json") +
                               "tap TapToStart\n"
                               "frames 30\n" +
                               mark("started.json") +
                               "down 0.75 0.8\n"
                               "wait 2\n" +
                               mark("held.json") +
                               "move 0.25 0.8\n"
                               "wait 1.5\n"
                               "up\n"
                               "frames 30\n",
                           {"--screen", "Game", "--seed", "5"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.dump.is_object());
  EXPECT_EQ(run.dump["log"], json::array());

  const json prestart = json::parse(ReadFile(work.Path() / "prestart.json"));
  EXPECT_EQ(prestart["Ship"]["position"], (json{0.0, -1.5, 0.0}));
  EXPECT_EQ(prestart["Ship"]["speed"], 0.0);
  EXPECT_EQ(prestart["Ship"]["active"], true);
  EXPECT_EQ(prestart["CameraFollow"]["position"][1], 0.0);
  EXPECT_EQ(prestart["GliderZoneManager"]["gliderZoneEnabled"], false);

  // Started by a tap and no finger since: the tap launched the climb, which goes on by itself.
  const json started = json::parse(ReadFile(work.Path() / "started.json"));
  EXPECT_EQ(started["GameManager"]["hasGameStarted"], true);
  EXPECT_EQ(started["Ship"]["isHandDown"], false);
  EXPECT_GT(started["Ship"]["speed"].get<float>(), 0);
  EXPECT_GT(Y(started["Ship"]), Y(prestart["Ship"]));
  EXPECT_NEAR(started["Ship"]["distanceTraveled"].get<float>(), started["Ship"]["speed"].get<float>() * 0.0002f, 1e-6)
      << "the tap counts as one physics step of a finger down";

  // Two seconds of a held finger (short of the first obstacle, which follows 3 s after the start): up to full climbing speed, over at the finger, camera in step.
  const json held = json::parse(ReadFile(work.Path() / "held.json"));
  const json& ship = held["Ship"];
  EXPECT_EQ(ship["isHandDown"], true);
  EXPECT_GT(ship["speed"].get<float>(), 0);
  EXPECT_EQ(ship["velocity"][1], ship["speed"]);
  EXPECT_GT(Y(ship), 4.0f);
  EXPECT_NEAR(X(ship), WorldX(0.75f), 0.01f);
  EXPECT_NEAR(ship["distanceTraveled"].get<float>(), 100 * ship["speed"].get<float>() * 0.0002f, 0.002f)
      << "2 s are 100 physics steps";
  EXPECT_NEAR(Y(held["CameraFollow"]) - Y(ship), 1.5f, 0.01f);
  EXPECT_EQ(held["CameraFollow"]["velocity"][1], ship["velocity"][1]);
  EXPECT_EQ(held["LevelManager"]["currentLevelExp"], static_cast<int>(Y(ship)));

  // Dragged to the left, lifted: it keeps climbing at the same speed from where the finger left it.
  const json& last = run.dump["Ship"];
  EXPECT_EQ(last["isHandDown"], false);
  EXPECT_NEAR(X(last), WorldX(0.25f), 0.01f);
  EXPECT_EQ(last["velocity"][1], ship["velocity"][1]);
  EXPECT_GT(Y(last), Y(ship) + 1.5f * ship["speed"].get<float>());
  EXPECT_GT(Y(run.dump["CameraFollow"]), Y(held["CameraFollow"]));
  EXPECT_EQ(run.dump["ShipRotation"]["angleZ"], 0.0) << "upright once the finger is lifted";
  EXPECT_EQ(run.dump["DestroyManager"]["isDestroyed"], false);
  EXPECT_EQ(run.dump["LevelManager"]["currentLevelExp"], static_cast<int>(Y(last)));
  const json& meter = run.dump["LevelManager"]["levelMeter"];
  ASSERT_TRUE(meter.is_object());
  EXPECT_GT(meter["value"].get<float>(), 0) << "the level meter fills with the climb";
}

// A start press of any length launches the climb: even one released in the frame after it went down,
// before any physics step of the started run has seen it held.
TEST(CraftEndToEnd, AStartPressOfAnyLengthLaunchesTheClimb) {
  for (const char* length : {"frames 1", "frames 2", "wait 0.5"}) {
    TempDir work, data;
    const auto run = RunGame(work.Path(), data.Path(),
                             std::string("wait 1\ndown 0.5 0.65\n") + length + "\nup\nwait 2.5\n",
                             {"--screen", "Game", "--seed", "5"});
    ASSERT_EQ(run.status, 0) << length << run.errors;
    const json& ship = run.dump["Ship"];
    EXPECT_EQ(run.dump["GameManager"]["hasGameStarted"], true) << length;
    EXPECT_EQ(ship["isHandDown"], false) << length;
    EXPECT_GT(ship["speed"].get<float>(), 0) << length;
    EXPECT_EQ(ship["velocity"][1], ship["speed"]) << length << ": up to its climbing speed";
    EXPECT_GT(Y(ship), 2.0f) << length;
    EXPECT_GT(ship["distanceTraveled"].get<float>(), 0) << length;
  }
}

}  // namespace
