/*
 * Plays the real game with scripted fingers and follows the shock waves through the pool's
 * "ShockWaves" section of the dump. One run writes dumps before the first finger, just after it, a
 * second later and after another finger. The checks then read them in that order, and the final
 * dump shows the last wave gone.
 */
#include <gtest/gtest.h>

#include "support/RunGame.h"

namespace {

using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;

// The real game, headless: after the start tap each finger put down sends a shock wave out from
// the craft, and each wave is gone again within the second, back in its pool for the next one.
TEST(EffectsEndToEnd, EachFingerDownSendsAShockWaveThatSwitchesItselfOff) {
  TempDir work, data;
  const auto mark = [&](const char* name) { return "dump " + (work.Path() / name).string() + "\n"; };
  // The finger is lifted and put down again between the two waves, because a wave answers a new
  // touch and not a held one. The fixed seed keeps the course the same in every run.
  const auto run = RunGame(work.Path(), data.Path(),
                           "frames 2\n"
                           "tap TapToStart\n"
                           "frames 30\n" +
                               mark("before.json") +
                               "down 0.5 0.8\n"
                               "frames 3\n" +
                               mark("first.json") + "wait 1\n" + mark("after.json") +
                               "up\n"
                               "frames 2\n"
                               "down 0.6 0.8\n"
                               "frames 3\n" +
                               mark("second.json") +
                               "up\n"
                               "wait 1\n",
                           {"--screen", "Game", "--seed", "5"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(run.dump.is_object());

  const json before = json::parse(ReadFile(work.Path() / "before.json"));
  ASSERT_TRUE(before["ShockWaves"].is_object());
  // At least one copy must already be waiting in the pool before a wave is wanted.
  EXPECT_GE(before["ShockWaves"]["shockwave"]["pool"].get<int>(), 1);
  EXPECT_EQ(before["ShockWaves"]["shockwave"]["active"], json::array()) << "the start tap itself sends none";

  const json first = json::parse(ReadFile(work.Path() / "first.json"));
  const json& waves = first["ShockWaves"]["shockwave"]["active"];
  // The active list has one position for each wave in flight. The size is asserted first because
  // the next check reads element 0.
  ASSERT_EQ(waves.size(), 1u);
  // The position comes from the earlier dump, written right before the touch, since first.json is
  // three frames later and the craft may have moved on.
  EXPECT_EQ(waves[0], before["Ship"]["position"]) << "sent from where the craft was when the finger went down";

  const json after = json::parse(ReadFile(work.Path() / "after.json"));
  EXPECT_EQ(after["ShockWaves"]["shockwave"]["active"], json::array());
  EXPECT_EQ(after["ShockWaves"]["gliderFX"]["active"], json::array()) << "no zone glow without a booster";

  const json second = json::parse(ReadFile(work.Path() / "second.json"));
  EXPECT_EQ(second["ShockWaves"]["shockwave"]["active"].size(), 1u) << "the freed copy serves the next finger";
  EXPECT_EQ(run.dump["ShockWaves"]["shockwave"]["active"], json::array());
}

}  // namespace
