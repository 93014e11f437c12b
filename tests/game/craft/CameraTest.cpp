/*
 * Checks the damped approach first as a plain function, then through the camera that shows the
 * same numbers when it slows down and when it pulls the craft back. The camera tests build a
 * CraftWorld, advance it in 0.02 s steps and compare the camera's velocity and position with
 * values worked out beforehand. Session, crash and level flags are set directly, so a test can put
 * the camera into a state without playing up to it.
 */
#include <gtest/gtest.h>

#include "CraftWorld.h"
#include "game/craft/SmoothDamp.h"

namespace {

using craft_test::CraftWorld;

TEST(SmoothDamp, OneStepMatchesTheHandComputedValues) {
  struct Case {
    const char* what;
    float current, target, rate, smoothTime, dt;
    float expected, expectedRate;
  };
  // Worked by hand from ω = 2/T, x = ωd, k = 1/(1 + x + 0.48x² + 0.235x³).
  const Case cases[] = {
      {"falling towards 0", 10, 0, 0, 0.5f, 0.02f, 9.9705286f, -2.9542307f},
      {"rising with a rate carried in", -1, 2, 0.5f, 0.08f, 1.0f / 60, -0.7960898f, 20.7921415f},
      {"a step past the target lands on it", 0, 1, 100, 0.5f, 0.02f, 1, 0},
      {"a smoothing time of 0 is taken as 0.0001", 3, 1, 0, 0, 0.02f, 1.0000531f, -1.0583970f},
      {"already there", 4, 4, 0, 0.3f, 0.02f, 4, 0},
  };
  // First row traced: ω = 4, x = 0.08, k = 0.923197. The new value is (10 + 4·10·0.02)·k = 9.97053
  // and the new rate is -4·0.8·k = -2.95423. The rate is both input and output, so a local copy
  // keeps the const row intact.
  for (const Case& c : cases) {
    float rate = c.rate;
    const float result = game::SmoothDamp(c.current, c.target, rate, c.smoothTime, c.dt);
    EXPECT_NEAR(result, c.expected, 1e-5f) << c.what;
    EXPECT_NEAR(rate, c.expectedRate, 1e-4f) << c.what;
  }
}

TEST(CameraFollow, ClimbsInStepWithTheCraftAndPublishesItsPosition) {
  CraftWorld w;
  EXPECT_EQ(w.follow->ship.Get(), w.ship) << "the camera takes the craft on its first frame";
  w.Start();
  w.Down(0.5f);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(w.follow->velocity.y, w.ship->velocity.y) << "step " << i;
    EXPECT_NEAR(w.CameraPosition().y - w.CraftPosition().y, 1.5f, 1e-4f) << "step " << i;
    w.Step();
  }
  // Gaining 0.2 a step, the speed reaches 5 after 25 steps and covers 0.02·(0.2 + 0.4 + … + 5) =
  // 1.3. The loop's remaining 15 steps add 1.5.
  EXPECT_EQ(w.follow->velocity.y, 5.0f);
  EXPECT_NEAR(w.CameraPosition().y, 2.9f, 1e-4f) << "1.3 while accelerating, then 15 steps at 0.1";
  EXPECT_EQ(w.CameraPosition().x, 0) << "the camera never follows sideways";
  EXPECT_EQ(game::CameraFollow::CamPos, w.CameraPosition());
}

TEST(CameraFollow, StandsIdleBeforeTheStartAfterGameOverAndStillAfterACrash) {
  CraftWorld w;
  // Set by hand because no press ever happens in this test; the same speed makes the camera climb
  // once the session flag is on.
  w.ship->speed = 5;  // as if the craft were climbing
  w.Steps(10);
  EXPECT_EQ(w.CameraPosition(), (engine::Vector3{}));

  w.Start();
  w.Steps(10);
  const float climbing = w.CameraPosition().y;
  EXPECT_GT(climbing, 0);

  w.destroyed->isDestroyed = true;
  w.Step();
  EXPECT_EQ(w.follow->velocity.y, 0);
  w.Steps(10);
  EXPECT_NEAR(w.CameraPosition().y, climbing, 1e-6f);

  w.destroyed->isDestroyed = false;
  w.session->isGameOver = true;
  w.Steps(10);
  EXPECT_NEAR(w.CameraPosition().y, climbing, 1e-6f);
}

TEST(CameraFollow, AtTheFinishItRunsOnUntilItsCentreIsPastTheLineThenSlowsAndTheCraftFallsBehind) {
  CraftWorld w;
  w.Start();
  w.Down(0);
  w.Steps(29);
  w.Up();
  ASSERT_EQ(w.follow->velocity.y, 5.0f);
  w.level->levelExpLength = 4;
  w.level->isLevelComplete = true;
  const float slowFrom = 4 + 4.2f;
  ASSERT_LT(w.CameraPosition().y, slowFrom);

  while (w.CameraPosition().y < slowFrom) {
    // The step that crosses the line still runs at full speed, so slowing first shows in the step
    // after the loop.
    w.Step();
    ASSERT_EQ(w.follow->velocity.y, 5.0f) << "full speed below " << slowFrom;
  }
  w.Step();
  // Half of the first SmoothDamp row: (5 + 0.4)·0.923197 = 4.98526, with a rate of -1.6·0.923197 =
  // -1.47712.
  EXPECT_NEAR(w.follow->velocity.y, 4.9852643f, 1e-5f) << "one smoothing step of 0.5 s";
  EXPECT_NEAR(w.follow->refFloat, -1.4771153f, 1e-4f);
  w.Steps(250);
  EXPECT_NEAR(w.follow->velocity.y, 0, 1e-3f);
  EXPECT_LT(w.CraftPosition().y, w.CameraPosition().y - 3) << "the craft stopped sooner, at its own pace";
}

TEST(CameraFollow, ACraftAboveTheCeilingIsPulledBackBelowTheCameraCentre) {
  CraftWorld w;
  w.Start();
  w.craft->GetTransform().SetPosition({0.7f, -0.5f, 0});  // one unit above the ceiling at -1.5
  w.Step();
  // A distance of 1 shrinks to 1.08·0.923197 = 0.99705 in one step, a tenth of the first
  // SmoothDamp row.
  EXPECT_NEAR(w.CraftPosition().y, -1.5f + 0.9970529f, 1e-5f);
  EXPECT_NEAR(w.follow->refCorrection, -0.2954231f, 1e-4f);
  EXPECT_EQ(w.CraftPosition().x, 0.7f);
  w.Steps(150);
  EXPECT_NEAR(w.CraftPosition().y, -1.5f, 1e-3f);
  EXPECT_EQ(w.CameraPosition().y, 0) << "the camera does not chase the craft";
}

}  // namespace
