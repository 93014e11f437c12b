/*
 * Steps a craft through contacts with gold, hazards, missiles, boosters and plain solids, 0.02 s
 * of physics at a time, and checks what follows from each. A test builds a CraftWorld, starts the
 * run, places solids on or beside the craft and then steps. The step that finds a contact collects
 * gold, starts the zone or marks the craft as hit through isHitGround; the crash itself comes one
 * step later, and only if neither the glider zone nor the respawn grace holds it back. That is why
 * many checks sit on both sides of a single step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "CraftWorld.h"
#include "game/session/EventManager.h"
#include "game/session/Raises.h"

namespace {

using craft_test::CraftOptions;
using craft_test::CraftWorld;
using craft_test::FakeVibrator;
using HazardTypes = game::Hazard::HazardTypes;

using session_test::Raises;

using craft_test::kOnTheCraft;
using craft_test::kOverlappingRight;
using craft_test::kSmall;

// The first step only sets isHitGround; the second reads it and crashes. Gold met in the same step
// as the hazard is thus counted before the craft goes, and the save file appears only with the
// crash.
TEST(Collisions, GoldAndAHazardInOneStepCollectTheGoldAndCrashTheCraftOneStepLater) {
  FakeVibrator vibrator;
  Raises pieces(game::EventManager::OnGoldCollected);
  Raises crashes(game::EventManager::OnCrashed);
  CraftWorld w;
  w.Start();
  engine::GameObject* gold = w.Solid("Gold", "Gold", kOnTheCraft, kSmall);
  engine::GameObject* hazard = w.Solid("Spike", "Hazard", kOverlappingRight, {0.5f, 0.5f}, HazardTypes::Square);
  // Unequal starting values keep the counters apart: one piece must turn 10 into 11 and 20 into
  // 21, while currentGold goes from 0 to 1.
  w.coins->goldCount = 10;
  w.coins->currentTotalGold = 20;

  w.Step();
  EXPECT_FALSE(gold->ActiveSelf());
  EXPECT_EQ(w.coins->goldCount, 11);
  EXPECT_EQ(w.coins->currentGold, 1);
  EXPECT_EQ(w.coins->currentTotalGold, 21);
  EXPECT_EQ(pieces.n, 1);
  EXPECT_EQ(crashes.n, 0);
  EXPECT_EQ(w.ActiveEffects(), 2) << "a sparkle at the craft and a burst at the gold";
  EXPECT_TRUE(w.ship->isHitGround);
  EXPECT_NEAR(w.CraftPosition().x, -0.2f, 1e-3f) << "pushed out of the hazard";
  EXPECT_TRUE(w.craft->ActiveSelf()) << "the hit takes effect one step later";
  EXPECT_FALSE(w.destroyed->isDestroyed);
  EXPECT_FALSE(std::filesystem::exists(w.DataPath() / "coinAccounts.dat"));

  w.Step();
  EXPECT_FALSE(w.craft->ActiveSelf());
  EXPECT_TRUE(w.destroyed->isDestroyed);
  EXPECT_EQ(vibrator.calls, (std::vector<std::string>{"vibrate 18"}));
  EXPECT_EQ(crashes.n, 1);
  EXPECT_EQ(w.ActiveEffects(), 3) << "and the crash burst";
  EXPECT_TRUE(std::filesystem::exists(w.DataPath() / "coinAccounts.dat")) << "the run's gold is saved";
  EXPECT_FALSE(w.ship->isHitGround) << "the switched-off craft's last check finds nothing";

  // 60 steps are 1.2 s, longer than the 0.9 s after which the next test finds a hazard switched
  // off when its hit led to no crash.
  w.Steps(60);
  EXPECT_TRUE(hazard->ActiveSelf()) << "the crash ended the hazard's switch-off";
}

// With the booster met first, the zone is already on when the hazard comes up, so there is no mark
// and no push. With the hazard first, the craft is marked and pushed to -0.2 before the booster
// turns the zone on, and the zone then stops the crash in the next step.
TEST(Collisions, ABoosterAndAHazardTogetherAreDecidedByTheQueryOrder) {
  for (const bool boosterFirst : {true, false}) {
    SCOPED_TRACE(boosterFirst ? "booster first" : "hazard first");
    CraftWorld w;
    w.Start();
    engine::GameObject* booster = nullptr;
    engine::GameObject* hazard = nullptr;
    // The order of creation is the only difference between the two passes, so it must decide which
    // contact the craft handles first.
    if (boosterFirst) booster = w.Solid("Booster", "GliderBooster", kOnTheCraft, kSmall);
    hazard = w.Solid("Spike", "Hazard", kOverlappingRight, {0.5f, 0.5f}, HazardTypes::Circle);
    if (!boosterFirst) booster = w.Solid("Booster", "GliderBooster", kOnTheCraft, kSmall);

    w.Step();
    EXPECT_TRUE(w.zone->gliderZoneEnabled);
    EXPECT_FALSE(booster->ActiveSelf());
    EXPECT_EQ(w.ship->isHitGround, !boosterFirst);
    EXPECT_NEAR(w.CraftPosition().x, boosterFirst ? 0.0f : -0.2f, 1e-3f);

    w.Step();
    EXPECT_TRUE(w.craft->ActiveSelf()) << "the zone was on by the crash test";
    EXPECT_FALSE(w.destroyed->isDestroyed);
    w.Steps(45);  // 0.9 s
    EXPECT_EQ(hazard->ActiveSelf(), boosterFirst) << "a hit that never became a crash switches the hazard off";
  }
}

// Respawning does not stop the contact itself: event, explosion and hit mark come in both passes.
// It only holds back the crash that the mark would cause in the second step.
TEST(Collisions, AMissileRaisesItsEventExplodesAndMarksTheHitWithoutPushingTheCraft) {
  for (const bool respawn : {false, true}) {
    SCOPED_TRACE(respawn ? "respawning" : "flying");
    Raises missileHits(game::EventManager::OnMissileHit);
    CraftWorld w;
    w.Start();
    w.ship->respawn = respawn;
    // The missile hangs under a rig of its own, so its own switch-off at the hit can be told from
    // the later one of the whole rig.
    engine::GameObject* rig = w.Rig("MissileRig");
    engine::GameObject* missile = w.Solid("Missile", "Hazard", {0.2f, -1.5f}, {0.3f, 0.3f}, HazardTypes::Missile, rig);

    w.Step();
    EXPECT_EQ(missileHits.n, 1);
    EXPECT_FALSE(missile->ActiveSelf());
    EXPECT_TRUE(w.ship->isHitGround);
    EXPECT_EQ(w.CraftPosition().x, 0) << "a missile does not push";
    EXPECT_EQ(w.ActiveEffects(), 1) << "the explosion";

    w.Step();
    // The grace period holds the pending crash back, so the missile's whole rig goes 0.8 s later;
    // a crash ends that switch-off with the craft.
    EXPECT_EQ(w.craft->ActiveSelf(), respawn);
    EXPECT_EQ(w.destroyed->isDestroyed, !respawn);
    // 45 steps are 0.9 s, just past the 0.8 s delay. The event count must still be 1 by then, as
    // the missile may not report a second hit.
    w.Steps(45);
    EXPECT_EQ(rig->ActiveSelf(), !respawn);
    EXPECT_EQ(missileHits.n, 1);
  }
}

// Grace and zone together suppress even the gold, while either one alone does not. Both are set
// here, and the grace is left to run out under an unchanged zone.
TEST(Collisions, TheGracePeriodRunsOutAfterItsTimeAndInTheZoneItSkipsTheWholeCheck) {
  CraftWorld w;
  w.Start();
  w.ship->respawn = true;
  w.zone->gliderZoneEnabled = true;
  engine::GameObject* gold = w.Solid("Gold", "Gold", kOnTheCraft, kSmall);
  w.Steps(10);
  EXPECT_TRUE(gold->ActiveSelf()) << "no check at all while both hold";
  EXPECT_NEAR(w.ship->timeToRespawn, 4 - 10 * 0.02f, 1e-4f);

  // This makes 199 steps in all, or 3.98 s, so the grace must still hold. The two steps after it
  // bring the time to 4.02 s, which leaves a step to spare if float rounding delays the end past
  // the 200th.
  w.Steps(189);
  EXPECT_TRUE(w.ship->respawn);
  w.Steps(2);
  EXPECT_FALSE(w.ship->respawn) << "4 s of physics steps";
  EXPECT_EQ(w.ship->timeToRespawn, 4.0f) << "armed again";
  w.Step();
  EXPECT_FALSE(gold->ActiveSelf()) << "the zone alone still lets gold in";
}

// Either protection alone must do: the first pass sets only the zone, the second only the
// recovery. All four solids touch the craft at once, so the gold has to be picked out from among
// contacts that are skipped.
TEST(Collisions, ProtectionSkipsHazardsMissilesAndBoostersButStillTakesGold) {
  for (const bool inZone : {true, false}) {
    SCOPED_TRACE(inZone ? "glider zone" : "recovery");
    CraftWorld w;
    w.Start();
    (inZone ? w.zone->gliderZoneEnabled : w.zone->startRecovery) = true;
    engine::GameObject* hazard = w.Solid("Spike", "Hazard", kOverlappingRight, {0.5f, 0.5f}, HazardTypes::Hex);
    engine::GameObject* missile = w.Solid("Missile", "Hazard", kOnTheCraft, kSmall, HazardTypes::Missile);
    engine::GameObject* booster = w.Solid("Booster", "GliderBooster", kOnTheCraft, kSmall);
    engine::GameObject* gold = w.Solid("Gold", "Gold", kOnTheCraft, kSmall);

    // Ten steps rather than one, because a crash shows a step after its hit.
    w.Steps(10);
    EXPECT_FALSE(gold->ActiveSelf());
    EXPECT_EQ(w.coins->currentGold, 1);
    EXPECT_TRUE(hazard->ActiveSelf());
    EXPECT_TRUE(missile->ActiveSelf());
    EXPECT_TRUE(booster->ActiveSelf());
    EXPECT_FALSE(w.ship->isHitGround);
    EXPECT_EQ(w.CraftPosition().x, 0) << "the craft passes through";
    EXPECT_TRUE(w.craft->ActiveSelf());
  }
}

// Being pushed out depends on the solid, being hit on the tag. Even tags that sound deadly must
// leave isHitGround unset.
TEST(Collisions, ASolidWithoutTheHazardTagPushesTheCraftOutAndNeverCrashesIt) {
  for (const char* tag : {"Untagged", "DeathBox", "CrushingWallBeneath"}) {
    SCOPED_TRACE(tag);
    CraftWorld w;
    w.Start();
    engine::GameObject* wall = w.Solid("Wall", tag, kOverlappingRight, {0.5f, 0.5f});
    w.Step();
    EXPECT_NEAR(w.CraftPosition().x, -0.2f, 1e-3f);
    EXPECT_FALSE(w.ship->isHitGround);
    // 1.2 s leaves time for a late crash, a delayed switch-off of the wall or a slow drift to
    // show.
    w.Steps(60);
    EXPECT_TRUE(w.craft->ActiveSelf());
    EXPECT_TRUE(wall->ActiveSelf());
    EXPECT_NEAR(w.CraftPosition().x, -0.2f, 1e-3f) << "out once, not pushed further";
  }
}

// The booster parks the craft's velocity in saveVelocity, zeroes it and gives it back shortly
// after. The craft must be moving first, or there would be nothing to see parked.
TEST(Collisions, ABoosterStartsTheZoneWithItsEffectsAndStallsTheCraftForAMoment) {
  FakeVibrator vibrator;
  Raises powerUps(game::EventManager::OnPowerUpHit);
  Raises boosters(game::EventManager::OnBoosterTaken);
  CraftWorld w;
  w.Start();
  w.Down(0);
  w.Steps(29);
  w.Up();
  // At 5 units a second the craft climbs 5 * 0.02 = 0.1 in a step, the offset used to put the
  // booster where the craft is about to be.
  ASSERT_EQ(w.ship->velocity.y, 5.0f);
  const engine::Vector3 at = w.CraftPosition() + engine::Vector3{0, 0.1f, 0};  // where it is after the next move
  engine::GameObject* booster = w.Solid("Booster", "GliderBooster", at.XY(), kSmall);
  const int effectsBefore = w.ActiveEffects();  // the shock wave of the press

  w.Step();
  EXPECT_FALSE(booster->ActiveSelf());
  EXPECT_TRUE(w.zone->gliderZoneEnabled);
  EXPECT_EQ(powerUps.n, 1);
  EXPECT_EQ(boosters.n, 1);
  EXPECT_EQ(vibrator.calls, (std::vector<std::string>{"vibrate 18"}));
  EXPECT_EQ(w.ActiveEffects(), effectsBefore + 3) << "sparkle, boost effect and glider effect";
  EXPECT_EQ(w.ship->velocity, (engine::Vector3{}));
  EXPECT_EQ(w.ship->saveVelocity.y, 5.0f);

  // Three steps are 0.06 s, enough for the 0.02 s stall to end.
  w.Steps(3);
  EXPECT_EQ(w.ship->velocity.y, 5.0f) << "the parked velocity returns after 0.02 s";
}

// The timer has to run and reset even when there is no sprite to blink, so the second pass checks
// the same times without touching the colour.
TEST(Collisions, TheRecoveryBlinksForItsTimeAndEndsFullyOpaqueWithOrWithoutASprite) {
  for (const bool renderer : {true, false}) {
    SCOPED_TRACE(renderer ? "with a sprite" : "without a sprite");
    CraftOptions o;
    o.renderer = renderer;
    CraftWorld w(o);
    w.Start();
    w.zone->startRecovery = true;
    w.Step();
    if (renderer) {
      const float t = static_cast<float>(w.Engine().GetClock().gameTime);
      EXPECT_NEAR(w.look->color.a, std::fabs(std::sin(t)), 1e-5f);
    }
    // With the step above, 146 steps or 2.92 s have passed, still short of 3 s. Ten more make 3.12
    // s.
    w.Steps(145);
    EXPECT_TRUE(w.zone->startRecovery);
    // Nearly transparent shortly before the end, so that the exact 1.0 below has to be set by the
    // code and is not left over.
    if (renderer) w.look->color.a = 0.01f;
    w.Steps(10);
    EXPECT_FALSE(w.zone->startRecovery) << "3 s of recovery";
    // The timer is full again, ready for another recovery.
    EXPECT_EQ(w.ship->timerToRecover, 3.0f);
    if (renderer) {
      EXPECT_EQ(w.look->color.a, 1.0f);
      w.Steps(20);
      EXPECT_EQ(w.look->color.a, 1.0f) << "no blink after the recovery";
    }
  }
}

// Gold and hazard both touch the craft for ten steps, and neither may have an effect: without the
// manager even the push out of solids is absent.
TEST(Collisions, WithoutAGliderZoneManagerTheCraftNeverChecksItsContacts) {
  CraftOptions o;
  o.zoneManager = false;
  CraftWorld w(o);
  w.Start();
  engine::GameObject* gold = w.Solid("Gold", "Gold", kOnTheCraft, kSmall);
  w.Solid("Spike", "Hazard", kOverlappingRight, {0.5f, 0.5f}, HazardTypes::Gate);
  w.Steps(10);
  EXPECT_TRUE(gold->ActiveSelf());
  EXPECT_FALSE(w.ship->isHitGround);
  EXPECT_EQ(w.CraftPosition().x, 0);
  EXPECT_TRUE(w.craft->ActiveSelf());
}

// Effects are optional to a crash. Losing the pools must not keep the save or the switch-off from
// happening.
TEST(Collisions, ACrashWithoutPoolsOrSoundStillReportsSavesAndSwitchesTheCraftOff) {
  CraftWorld w;
  w.Start();
  engine::Destroy(&w.particles->GetGameObject());  // every effect pool
  // The pools have to be gone before the hazard is placed, which the assertion after this step
  // confirms.
  w.Step();
  ASSERT_FALSE(game::ParticleManager::Instance);
  w.Solid("Spike", "Hazard", kOverlappingRight, {0.5f, 0.5f}, HazardTypes::Curve);
  w.Steps(2);
  EXPECT_FALSE(w.craft->ActiveSelf());
  EXPECT_TRUE(w.destroyed->isDestroyed);
  EXPECT_TRUE(std::filesystem::exists(w.DataPath() / "coinAccounts.dat"));
}

// Covers the state that outlives a crash: velocity stays, the hit mark does not. A mark left set
// would crash the craft again as soon as it is switched on.
TEST(Collisions, AContinueAfterACrashFliesOnFromWhereTheCraftIsPutBack) {
  CraftWorld w;
  w.Start();
  w.Down(0);
  w.Steps(29);
  ASSERT_EQ(w.ship->velocity.y, 5.0f);
  // 0.1 up is one step's climb at 5 units a second, and 0.3 to the right makes the overlap
  // one-sided. The first step then hits and the second crashes.
  const engine::Vector3 ahead = w.CraftPosition() + engine::Vector3{0.3f, 0.1f, 0};
  engine::GameObject* hazard = w.Solid("Spike", "Hazard", ahead.XY(), {0.5f, 0.5f}, HazardTypes::Rect);
  w.Steps(2);
  ASSERT_FALSE(w.craft->ActiveSelf());
  EXPECT_FALSE(w.ship->isHitGround) << "nothing carries over into the continued run";
  const float cameraY = w.CameraPosition().y;
  w.Steps(5);
  EXPECT_EQ(w.CameraPosition().y, cameraY) << "the camera stands still after a crash";
  hazard->SetActive(false);  // passed by the time the run goes on

  // The advertisement was watched; the craft is put back under the camera and switched on.
  w.session->isContinuing = true;
  w.session->hasGameStarted = false;
  w.craft->GetTransform().SetPosition({w.CameraPosition().x, cameraY - 1.5f, 0});
  w.craft->SetActive(true);
  // One step is how long a leftover hit would take to become a crash, so it is checked before the
  // run has started again.
  w.Step();
  EXPECT_FALSE(w.destroyed->isDestroyed);
  w.Steps(4);
  ASSERT_TRUE(w.session->hasGameStarted);

  const float y = w.CraftPosition().y;
  // Ten steps at full speed would climb 1.0; the check below asks only for more than 0.3.
  w.Steps(10);
  EXPECT_TRUE(w.craft->ActiveSelf());
  EXPECT_FALSE(w.destroyed->isDestroyed);
  EXPECT_EQ(w.ship->velocity.y, 5.0f) << "speed and velocity survive the crash";
  // The camera starts again from rest, so the ceiling holds the craft back a little at first.
  EXPECT_GT(w.CraftPosition().y - y, 0.3f);
  EXPECT_GT(w.CameraPosition().y, cameraY) << "and the camera climbs again";
}

}  // namespace
