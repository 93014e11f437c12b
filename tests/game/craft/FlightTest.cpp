/*
 * Checks how the craft flies: its climb, the sideways pull, the distance count, the glider zone
 * boost, the coast at the finish, and the shock waves and height reports that go with them. Each
 * test builds its own CraftWorld, whose constructor has already run one frame, and calls Start()
 * before it expects flight. Down, Up and Step each run a whole frame with one physics step in it,
 * so a Down followed by n Steps makes n + 1 held steps. With the default options the climb speed
 * changes by timeToMove × fixedDeltaTime = 10 × 0.02 = 0.2 per step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CraftWorld.h"
#include "game/session/EventManager.h"
#include "game/session/Raises.h"

namespace {

using craft_test::CraftOptions;
using craft_test::CraftWorld;

TEST(Flight, NothingFliesBeforeTheStartAndTheCraftHangsStillUntilTheFirstTouch) {
  CraftWorld w;
  w.Down(1);
  w.Steps(5);
  EXPECT_FALSE(w.ship->isHandDown) << "before the start tap the physics step does nothing";
  EXPECT_EQ(w.CraftPosition(), (engine::Vector3{0, -1.5f, 0}));
  w.Up();

  // The finger is lifted before the start, so these ten steps run with the game started but no
  // touch since then.
  w.Start();
  w.Steps(10);
  EXPECT_EQ(w.CraftPosition(), (engine::Vector3{0, -1.5f, 0}));
  EXPECT_EQ(w.ship->speed, 0);
  EXPECT_EQ(w.ship->velocity.y, 0);
  EXPECT_EQ(w.ship->distanceTraveled, 0);
}

TEST(Flight, AHeldFingerAcceleratesTheClimbToMoveSpeedAndLiftingItKeepsThatSpeed) {
  CraftWorld w;  // moveSpeed 5, timeToMove 10, step 0.02 s
  w.Start();
  w.Down(0);
  // Down was the first held step, so the check comes before the Step: 0.2 after step 1, 5.0 after
  // step 25. The last pass does not step, which leaves the landing on the target to the line
  // below.
  for (int step = 1; step <= 25; ++step) {
    EXPECT_NEAR(w.ship->velocity.y, 0.2f * static_cast<float>(step), 1e-5f) << "step " << step;
    if (step < 25) w.Step();
  }
  // Adding 0.2 repeatedly in floats can miss 5 by a rounding error. One more step has to land on
  // the target exactly, which is why the next checks use EXPECT_EQ.
  w.Step();
  EXPECT_EQ(w.ship->velocity.y, 5.0f);
  EXPECT_EQ(w.ship->speed, 5.0f);

  w.Up();
  const float before = w.CraftPosition().y;
  w.Steps(10);
  EXPECT_EQ(w.ship->velocity.y, 5.0f) << "the climb never stops by itself";
  EXPECT_EQ(w.ship->speed, 5.0f);
  EXPECT_NEAR(w.CraftPosition().y - before, 10 * 5 * 0.02f, 1e-4f);
  EXPECT_FALSE(w.ship->isHandDown);
}

TEST(Flight, DistanceTraveledGrowsPerHeldStepWhateverTheStepLength) {
  for (const float step : {0.01f, 0.02f, 0.05f}) {
    CraftOptions o;
    o.fixedDeltaTime = step;
    CraftWorld w(o);
    w.Start();
    w.Steps(3);
    EXPECT_EQ(w.ship->distanceTraveled, 0) << "nothing before the finger goes down";
    w.Down(0);
    w.Steps(39);
    // 40 held steps, the Down included, at moveSpeed 5 give 40 × 5 × 0.0002 = 0.04. The step
    // length is not a factor, so the same sum must hold for all three.
    EXPECT_NEAR(w.ship->distanceTraveled, 40 * 5 * 0.0002f, 1e-6f) << "step " << step;
    w.Up();
    w.Steps(5);
    EXPECT_NEAR(w.ship->distanceTraveled, 40 * 5 * 0.0002f, 1e-6f) << "a lifted finger adds nothing";
  }
}

TEST(Flight, AHeldFingerPullsTheCraftSidewaysByStrafeSpeedTimesTheStepAtMostAllTheWay) {
  struct Case {
    float strafeSpeed;
    float fingerX;
    float expectedX;
  };
  const Case cases[] = {
      {10, 1.0f, 0.2f},     // a fifth of the way at 10 × 0.02
      {10, -2.0f, -0.4f},
      {10, 0.0f, 0.0f},     // a finger over the craft leaves it in place
      {50, 1.0f, 1.0f},     // 50 × 0.02 = 1: all the way in one step
      {500, 1.0f, 1.0f},    // clamped to 1: never past the finger
  };
  for (const Case& c : cases) {
    CraftOptions o;
    o.strafeSpeed = c.strafeSpeed;
    CraftWorld w(o);
    w.Start();
    w.Down(c.fingerX);
    // The craft starts at x 0 and Down runs a single physics step, so its x is the finger's x
    // times the fraction strafeSpeed × 0.02, limited to 1.
    EXPECT_NEAR(w.CraftPosition().x, c.expectedX, 1e-5f) << c.strafeSpeed << " towards " << c.fingerX;
    EXPECT_EQ(w.CraftPosition().z, 0);
    EXPECT_NEAR(w.ship->newMousePos.x, c.fingerX, 1e-5f);
  }
}

TEST(Flight, InTheGliderZoneTheHeldTargetDoublesAndTheNextTouchAfterItBringsItBack) {
  CraftWorld w;
  w.Start();
  w.zone->gliderZoneEnabled = true;
  w.Down(0);
  // The target is 2 × 5 = 10, and 50 held steps of 0.2 just reach it.
  w.Steps(49);
  EXPECT_EQ(w.ship->glideBoosterSpeed, 10.0f);
  EXPECT_EQ(w.ship->speed, 10.0f);
  EXPECT_NEAR(w.ship->velocity.y, 10.0f, 1e-5f);

  // Lifted during the zone, then the zone ends: the boosted speed stays until the next touch.
  w.Up();
  w.zone->gliderZoneEnabled = false;
  w.Steps(5);
  EXPECT_EQ(w.ship->speed, 10.0f);
  EXPECT_NEAR(w.ship->velocity.y, 10.0f, 1e-5f);

  w.Down(0);
  EXPECT_EQ(w.ship->speed, 5.0f);
  EXPECT_NEAR(w.ship->velocity.y, 9.8f, 1e-5f) << "slows at timeToMove";
  w.Step();
  EXPECT_NEAR(w.ship->velocity.y, 9.6f, 1e-5f);
}

TEST(Flight, AtTheFinishTouchesAreIgnoredAndTheCraftCoastsToRestFullyOpaque) {
  CraftWorld w;
  w.Start();
  w.Down(0);
  // 30 held steps are more than the climb to 5 needs, so the coast starts from exactly 5.
  w.Steps(29);
  w.Up();
  ASSERT_EQ(w.ship->velocity.y, 5.0f);
  w.look->color = {0.3f, 0.4f, 0.5f, 0.25f};
  w.level->isLevelComplete = true;

  const float x = w.CraftPosition().x;
  // This frame is both the touch to ignore and the first coasting step: 5 - 0.2 = 4.8. The 24
  // steps below make it 25, which uses up the whole 5.
  w.Down(2);
  EXPECT_EQ(w.CraftPosition().x, x) << "the finger no longer steers";
  EXPECT_NEAR(w.ship->velocity.y, 4.8f, 1e-5f);
  EXPECT_EQ(w.look->color, (engine::Color{0.3f, 0.4f, 0.5f, 1}));
  w.Steps(24);
  EXPECT_NEAR(w.ship->velocity.y, 0, 1e-5f) << "25 steps of 0.2 from 5";
  w.Step();
  EXPECT_EQ(w.ship->velocity.y, 0);
  const float y = w.CraftPosition().y;
  w.Steps(10);
  EXPECT_EQ(w.CraftPosition().y, y);
  EXPECT_EQ(w.ship->speed, 5.0f) << "the target speed is left alone";
}

TEST(Flight, APressTakesAShockWavePerPhysicsStepThatSeesItAndEveryHeldStepSaysSo) {
  session_test::Raises held(game::EventManager::OnFingerHeld);
  CraftWorld w;
  w.Steps(3);
  EXPECT_EQ(held.n, 0) << "before the start nothing flies";
  w.Start();
  w.Down(0);
  EXPECT_EQ(w.ActiveEffects(), 1) << "one shock wave";
  EXPECT_EQ(held.n, 1);
  w.Steps(5);
  EXPECT_EQ(held.n, 6);
  w.Up();
  w.Steps(30);
  EXPECT_EQ(held.n, 6) << "a lifted finger is not held";

  // A display frame long enough for two physics steps: both see the press.
  engine::GameObject* first = w.waves->shockwaveList[0].Get();
  // Switches the first wave off again, so that a count of 2 after the long frame can only mean
  // that both physics steps took one.
  first->SetActive(false);
  w.Engine().RunFrame(0.04f, {{engine::InputEvent::Kind::PointerDown, w.ScreenAt(0)}});
  EXPECT_EQ(w.ActiveEffects(), 2);
  EXPECT_EQ(held.n, 8);
}

TEST(Flight, TheDistanceTrackerReportsTheTruncatedHeightExceptWhileTheCraftIsDestroyed) {
  CraftWorld w;
  EXPECT_EQ(w.tracker->currentYPos, -1) << "-1.5 truncates towards zero";
  w.Start();
  w.craft->GetTransform().SetPosition({0, 2.7f, 0});
  w.Step();
  EXPECT_EQ(w.level->currentLevelExp, 2);

  w.destroyed->isDestroyed = true;
  w.craft->GetTransform().SetPosition({0, 9.5f, 0});
  w.Step();
  EXPECT_EQ(w.level->currentLevelExp, 2);
  EXPECT_EQ(w.tracker->currentYPos, 2);

  w.destroyed->isDestroyed = false;
  w.Step();
  // Compares with where the craft is now, since its height after the frame need not be the 9.5 set
  // above.
  EXPECT_EQ(w.level->currentLevelExp, static_cast<int>(w.CraftPosition().y));
  EXPECT_GE(w.level->currentLevelExp, 8);

  w.session->isGameOver = true;
  w.craft->GetTransform().SetPosition({0, 30.5f, 0});
  w.Step();
  EXPECT_LT(w.level->currentLevelExp, 30) << "a run that is over reports nothing";
}

TEST(Flight, ASecondCraftRemovesItselfAndTheFirstStaysTheInstance) {
  CraftWorld w;
  engine::GameObject* other = w.World().CreateObject("Second");
  other->AddComponent<game::Ship>();
  // No frame runs in between: adding the second Ship must destroy its whole object at once.
  EXPECT_TRUE(other->IsDestroyed());
  EXPECT_EQ(game::Ship::Instance.Get(), w.ship);
}

}  // namespace
