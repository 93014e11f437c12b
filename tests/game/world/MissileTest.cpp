/*
 * Checks the life of missiles from launch to collision. Death boxes arm, launch a pooled missile
 * and cool down; the movers steer it towards a target or let it fall; crushing walls and other
 * colliders then blow it up or push it out. Each part has its own fixture, which boots a small
 * world with just the pools it needs. The death box tests count frames of a sixtieth of a second,
 * while the homing tests pass a frame length equal to one physics step, so that results can be
 * computed by hand.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/craft/CameraFollow.h"
#include "game/craft/Ship.h"
#include "game/world/CrushingWallScript.h"
#include "game/world/DeathBox.h"
#include "game/world/HazardManager.h"
#include "game/world/MissileMove.h"
#include "game/world/MissileMovement.h"
#include "game/world/ParticleFXManager.h"
#include "game/world/WorldTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::DeathBox;
using game::MissileMovement;

constexpr float kDt = 1.0f / 60;
// The length of one physics step. A frame of this length runs exactly one, which the homing and
// wall tests rely on.
constexpr float kStep = 0.02f;

// ---- death boxes ----

class DeathBoxTest : public world_testing::WorldTest {
 protected:
  // The component data can be replaced to try other settings. The frame at the end is the box's
  // first, so its countdown has already lost one frame when this returns.
  void BootBox(int missiles, nlohmann::json box = {{"type", "DeathBox"}}) {
    AddTemplate("Missile", world_testing::PlainTemplate());
    Boot({{{"name", "Pools"}, {"components", {{{"type", "HazardManager"}, {"missileExplosionParticle", "Missile"}, {"amountToSpawn", missiles}}}}},
          {{"name", "Box"}, {"position", {1, 2, 0}}, {"components", {box}}}});
    Frames(1);
    box_ = Find("Box")->GetComponent<DeathBox>();
  }
  // Counts the active missiles of the pool. In these tests launched missiles stay on, so a rise in
  // the count marks a launch.
  int Launched() const {
    int n = 0;
    for (const auto& ref : game::HazardManager::Instance->listOfMissile) n += ref->ActiveSelf();
    return n;
  }

  DeathBox* box_ = nullptr;
};

TEST_F(DeathBoxTest, WithTheDefaultsAMissileLeavesAbout1Point9SecondsAfterTheLast) {
  BootBox(10);
  EXPECT_NEAR(box_->spawnTimer, 1 - kDt, 1e-6) << "set on the first frame, and that frame counts";
  EXPECT_FLOAT_EQ(box_->timer, 1);
  std::vector<double> launches;
  // The first launch comes after about 1 s and three more follow at 1.9 s each, about 6.7 s in
  // all, so eight seconds are enough.
  for (int f = 0; f < 8 * 60 && launches.size() < 4; ++f) {
    const int before = Launched();
    Frames(1);
    if (Launched() > before) launches.push_back(engine::Time::GameTime());
  }
  ASSERT_EQ(launches.size(), 4u);
  // Float countdowns may need one frame more than the exact figure.
  for (std::size_t i = 1; i < launches.size(); ++i) {
    EXPECT_GE(launches[i] - launches[i - 1], 1.9 - 1e-4);
    EXPECT_LE(launches[i] - launches[i - 1], 1.9 + kDt + 1e-4);
  }
}

TEST_F(DeathBoxTest, TheLaunchFrameAlreadyTakesTheFirstCoolingStep) {
  BootBox(10);
  // Half a frame is left, so the next frame is sure to launch.
  box_->spawnTimer = kDt / 2;
  Frames(1);
  ASSERT_EQ(Launched(), 1);
  EXPECT_TRUE(box_->fireMissiles);
  EXPECT_NEAR(box_->timer, 1 - kDt, 1e-6);
  EXPECT_FLOAT_EQ(box_->spawnTimer, 1) << "the arming countdown is set up again while cooling";
  GameObject* missile = game::HazardManager::Instance->listOfMissile[0].Get();
  EXPECT_EQ(missile->GetTransform().Position(), Vector3(1, 1, 0)) << "launched 1 below the box";
}

TEST_F(DeathBoxTest, ArmingParksTheFirstFreeMissileAndCountsOnlyWhileOneIsFree) {
  BootBox(2);
  auto& missiles = game::HazardManager::Instance->listOfMissile;
  missiles[0]->SetActive(true);
  missiles[1]->SetActive(true);
  // With both missiles busy this value must stay exactly the same for two seconds, hence the
  // comparison without tolerance.
  const float armed = box_->spawnTimer;
  Frames(120);
  EXPECT_EQ(box_->spawnTimer, armed) << "no free missile: no countdown";
  EXPECT_FALSE(box_->fireMissiles);

  missiles[1]->SetActive(false);
  // Moved far away so that the parking under the box can be seen.
  missiles[1]->GetTransform().SetPosition({9, 9, 0});
  // Ten frames are a sixth of a second, too short for the countdown to end, so the missile must
  // still be off.
  Frames(10);
  EXPECT_EQ(missiles[1]->GetTransform().Position(), Vector3(1, 1, 0)) << "parked under the box";
  EXPECT_FALSE(missiles[1]->ActiveSelf()) << "parked, still off";
  EXPECT_NEAR(box_->spawnTimer, armed - 10 * kDt, 1e-5);
}

TEST_F(DeathBoxTest, ANonPositiveReadyTimeLeavesTheBoxCoolingForGood) {
  BootBox(10, {{"type", "DeathBox"}, {"readyTime", 0}});
  // With the default settings a second missile would have left after about 2.9 s, so three seconds
  // are enough to tell the difference.
  Frames(3 * 60);
  EXPECT_EQ(Launched(), 1);
  EXPECT_TRUE(box_->fireMissiles);
}

TEST_F(DeathBoxTest, TheBoxRides4UnitsAboveTheCameraAndKeepsItsX) {
  BootBox(1);
  EXPECT_EQ(Find("Box")->GetTransform().Position(), Vector3(1, 2, 0)) << "no camera: it stays";
  GameObject* camera = World().CreateObject("Camera");
  camera->GetTransform().SetPosition({-3, 11, -10});
  // The component is what makes this object count as the camera. It may appear after the box has
  // had its first frames.
  camera->AddComponent<game::CameraFollow>();
  Frames(1);
  // 11 + 4 gives y 15, while x and z stay the box's own and are not taken from the camera.
  EXPECT_EQ(Find("Box")->GetTransform().Position(), Vector3(1, 15, 0));
}

// ---- missile movers ----

class MissileMovementTest : public world_testing::WorldTest {
 protected:
  void SetUp() override { Boot(); }

  // Speed and target are set before the missile's first frame. The target given here lasts only in
  // a world without a craft, as the first frame otherwise aims at that.
  MissileMovement* Missile(Vector3 at, float speed, GameObject* target) {
    GameObject* m = World().CreateObject("Missile");
    m->GetTransform().SetPosition(at);
    auto* mover = m->AddComponent<MissileMovement>();
    mover->speed = speed;
    mover->target = target;
    return mover;
  }
  GameObject* Point(Vector3 at) {
    GameObject* o = World().CreateObject("Target");
    o->GetTransform().SetPosition(at);
    return o;
  }
  void Steps(int n) { Frames(n, kStep); }
};

TEST_F(MissileMovementTest, EachPhysicsStepAcceleratesTowardsTheTargetAndTurnsTheNoseToIt) {
  struct Case {
    Vector3 target;
    float angle;
  };
  // A nose drawn along +y points along the direction: angle = atan2 - 90.
  const Case cases[] = {{{3, 4, 0}, std::atan2(4.0f, 3.0f) * 57.29578f - 90}, {{5, 0, 0}, -90}, {{0, 5, 0}, 0},
                        {{-5, 0, 0}, 90},                                    {{0, -5, 0}, -180}};
  float x = 0;
  for (const Case& c : cases) {
    // Earlier missiles stay in the world and fly on, so each case gets its own place and its own
    // target.
    x += 100;
    const Vector3 start{x, 0, 0};
    MissileMovement* m = Missile(start, 10, Point(start + c.target));
    Steps(1);  // the missile's first frame: Start, then one physics step
    const Vector3 u = c.target.Normalized();
    // One step at acceleration 10 adds 10 × 0.02 = 0.2 to the velocity. The move uses this new
    // velocity, so the missile covers 0.2 × 0.02 = 0.004 in the same step.
    const Vector3 expectedVel = u * (10 * kStep);
    EXPECT_NEAR(m->vel.x, expectedVel.x, 1e-5);
    EXPECT_NEAR(m->vel.y, expectedVel.y, 1e-5);
    const Vector3 p = m->GetTransform().Position();
    EXPECT_NEAR(p.x, start.x + expectedVel.x * kStep, 1e-5);
    EXPECT_NEAR(p.y, expectedVel.y * kStep, 1e-5);
    EXPECT_NEAR(m->GetTransform().RotationZ(), c.angle, 1e-3) << "towards (" << c.target.x << ", " << c.target.y << ")";
  }
}

TEST_F(MissileMovementTest, AtTheTargetItGetsNoPushFacesMinus90AndCoasts) {
  GameObject* target = Point({2, 2, 0});
  MissileMovement* m = Missile({2, 2, 0}, 10, target);
  // Starting with a velocity tells coasting apart from standing still. The direction is zero here,
  // and the angle becomes 0 - 90.
  m->vel = {1, 0, 0};
  Steps(1);
  EXPECT_EQ(m->vel, Vector3(1, 0, 0));
  EXPECT_NEAR(m->GetTransform().Position().x, 2 + 0.02f, 1e-6);
  EXPECT_NEAR(m->GetTransform().RotationZ(), -90, 1e-4);
}

TEST_F(MissileMovementTest, ThereIsNoSpeedLimitAndNoTargetMeansNoMotion) {
  // The target is so far off that the missile cannot reach it, so the direction stays +y and the
  // velocity adds up to 10 × 2 s = 20.
  MissileMovement* m = Missile({0, 0, 0}, 10, Point({0, 1e6f, 0}));
  Steps(100);
  EXPECT_NEAR(m->vel.y, 10 * 100 * kStep, 1e-3) << "speed × time, unbounded";

  MissileMovement* idle = Missile({5, 5, 0}, 10, nullptr);
  // Without a target even an existing velocity is not applied.
  idle->vel = {1, 1, 0};
  Steps(10);
  EXPECT_EQ(idle->GetTransform().Position(), Vector3(5, 5, 0));
}

TEST_F(MissileMovementTest, TheFirstFrameAimsAtTheCraft) {
  GameObject* craft = World().CreateObject("Craft");
  craft->AddComponent<game::Ship>();
  // Given another target first, so the check shows that the first frame replaces it with the
  // craft.
  MissileMovement* m = Missile({0, 0, 0}, 10, Point({7, 7, 0}));
  Steps(1);
  EXPECT_EQ(m->target.Get(), craft);
}

TEST_F(MissileMovementTest, MissileMoveFallsStraightDownAtItsSpeed) {
  GameObject* m = World().CreateObject("Faller");
  m->GetTransform().SetPosition({3, 10, 0});
  m->AddComponent<game::MissileMove>()->speed = 6;
  Frames(31);  // a move in each frame, its first included
  const Vector3 p = m->GetTransform().Position();
  EXPECT_FLOAT_EQ(p.x, 3);
  EXPECT_NEAR(10 - p.y, 6 * 31 * kDt, 1e-4);
}

// A pooled homing missile: its first frame runs once per lifetime, so a reuse keeps what it had.
class PooledMissileTest : public world_testing::WorldTest {};

TEST_F(PooledMissileTest, AReusedMissileKeepsItsTargetAndItsVelocity) {
  AddTemplate("Homing", {{"components", {{{"type", "MissileMovement"}, {"speed", 8}}}}});
  Boot({{{"name", "Craft"},
         {"position", {0, 10, 0}},
         {"components", {{{"type", "Ship"}, {"moveSpeed", 5}, {"strafeSpeed", 5}, {"timeToMove", 10}}}}},
        {{"name", "Pools"}, {"components", {{{"type", "HazardManager"}, {"missileExplosionParticle", "Homing"}, {"amountToSpawn", 1}}}}}});
  Frames(1, kStep);
  // The pool hands the missile out still switched off; whoever takes it has to switch it on.
  GameObject* missile = game::HazardManager::Instance->GetMissile();
  ASSERT_NE(missile, nullptr);
  missile->SetActive(true);
  Frames(11, kStep);
  auto* mover = missile->GetComponent<MissileMovement>();
  ASSERT_EQ(mover->target.Get(), Find("Craft"));
  missile->SetActive(false);
  const Vector3 velAtSwitchOff = mover->vel;
  ASSERT_GT(velAtSwitchOff.y, 0);

  GameObject* elsewhere = World().CreateObject("Elsewhere");
  // Changed while the missile is off. If the first-frame code ran again on reuse, it would put the
  // craft back here.
  mover->target = elsewhere;
  // Puts the missile where the new target stands, so the step adds no push and the velocity must
  // be the old one; a reset would show as 0.
  missile->GetTransform().SetPosition({0, 0, 0});
  ASSERT_EQ(game::HazardManager::Instance->GetMissile(), missile);
  missile->SetActive(true);
  Frames(1, kStep);
  EXPECT_EQ(mover->target.Get(), elsewhere) << "the first-frame choice is not made again";
  EXPECT_NEAR(mover->vel.y, velAtSwitchOff.y, 1e-5) << "the target sits at the missile: no push, old velocity";
}

// ---- collisions of homing missiles and crushing walls ----

class MissileCollisionTest : public world_testing::WorldTest {
 protected:
  void BootWithExplosions(int explosions) {
    AddTemplate("Explosion", world_testing::PlainTemplate());
    Boot({{{"name", "Pools"},
           {"components", {{{"type", "ParticleFXManager"}, {"missileExplosionParticle", "Explosion"}, {"amountToSpawn", explosions}}}}}});
    Frames(1);
  }
  // Speed 0 means no steering push, so a change of position comes from the collision alone.
  GameObject* HomingMissile(engine::Vector2 at) {
    GameObject* m = Box("Hazard", at, {0.5f, 0.5f});
    m->AddComponent<MissileMovement>()->speed = 0;
    return m;
  }
  // Reads the first pool entry, so the test must have booted with at least one explosion.
  GameObject* Explosion() const { return game::ParticleFXManager::Instance->listOfExplostionParticles[0].Get(); }
};

TEST_F(MissileCollisionTest, ACrushingWallBlowsTheMissileUpAtTheWallAndStillPushesItOut) {
  BootWithExplosions(1);
  world_testing::LogCapture log;
  GameObject* wall = Box("CrushingWallBeneath", {0, 0}, {4, 1});
  // The wall's top is at 0.5 and the missile's lower edge at 0.35, an overlap of 0.15. Pushing it
  // out puts the centre at 0.5 + 0.25 = 0.75, even though the missile has been switched off.
  GameObject* missile = HomingMissile({1, 0.6f});
  Frames(1);
  EXPECT_FALSE(missile->ActiveSelf());
  EXPECT_EQ(log.Count("We hit sth Crushing"), 1);
  ASSERT_TRUE(Explosion()->ActiveSelf());
  EXPECT_EQ(Explosion()->GetTransform().Position(), wall->GetTransform().Position()) << "at the wall's object";
  EXPECT_NEAR(missile->GetTransform().Position().y, 0.75f, 1e-3) << "pushed out from that same wall";
  EXPECT_EQ(wall->GetTransform().Position(), Vector3(0, 0, 0));
}

TEST_F(MissileCollisionTest, WithNoExplosionFreeTheMissileStillGoesOff) {
  // An empty pool leaves nothing to show, which must not stop the missile from going off.
  BootWithExplosions(0);
  Box("CrushingWallBeneath", {0, 0}, {4, 1});
  GameObject* missile = HomingMissile({1, 0.6f});
  Frames(1);
  EXPECT_FALSE(missile->ActiveSelf());
}

TEST_F(MissileCollisionTest, AMissileIsPushedOutOfEverythingButADeathBox) {
  BootWithExplosions(1);
  const std::pair<const char*, bool> cases[] = {{"DeathBox", false}, {"Ship", true}, {"Hazard", true}, {"Untagged", true}};
  float x = 0;
  for (const auto& [tag, pushed] : cases) {
    SCOPED_TRACE(tag);
    x += 10;
    Box(tag, {x, 0}, {1, 1});
    // Half widths of 0.5 and 0.25 touch at a distance of 0.75, so at 0.6 the missile is 0.15 deep.
    // It ends at 0.75 if pushed and stays at 0.6 if not.
    GameObject* missile = HomingMissile({x + 0.6f, 0});
    Frames(1);
    EXPECT_TRUE(missile->ActiveSelf());
    EXPECT_NEAR(missile->GetTransform().Position().x, pushed ? x + 0.75f : x + 0.6f, 1e-3);
  }
  EXPECT_FALSE(Explosion()->ActiveSelf());
}

TEST_F(MissileCollisionTest, AWallPushedDownLogsOncePerColliderAndStepAndOtherwiseStaysQuiet) {
  BootWithExplosions(0);
  world_testing::LogCapture log;
  struct Case {
    const char* name;
    std::vector<engine::Vector2> others;  // relative to the wall
    int linesPerStep;
  };
  // The second box above overlaps deeper, so it still overlaps once the first has pushed the wall.
  const Case cases[] = {
      {"pressed from above by two", {{-1, 0.9f}, {1, 0.7f}}, 2},
      {"pushed sideways", {{2.4f, 0}}, 0},
      {"pushed up", {{0, -0.9f}}, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x += 100;
    GameObject* wall = Box("CrushingWallBeneath", {x, 0}, {4, 1});
    wall->AddComponent<game::CrushingWallScript>();
    std::vector<GameObject*> others;
    for (engine::Vector2 o : c.others) others.push_back(Box("Hazard", {x + o.x, o.y}, {1, 1}));
    // The log runs across all the cases, so only the lines added by this step are counted.
    const int before = log.Count("We hit something, Wall");
    Frames(1, kStep);  // its first frame: Start and one physics step
    EXPECT_EQ(log.Count("We hit something, Wall") - before, c.linesPerStep);
    for (std::size_t i = 0; i < others.size(); ++i)
      EXPECT_EQ(others[i]->GetTransform().Position(), Vector3(x + c.others[i].x, c.others[i].y, 0)) << "only the wall moves";
    // Shows that the wall was really touched, so that no lines in the quiet cases does not just
    // mean no contact.
    EXPECT_NE(wall->GetTransform().Position(), Vector3(x, 0, 0)) << "the wall moved out";
    // Switched off so that this wall cannot add lines to the count of the next case.
    for (GameObject* o : others) o->SetActive(false);
    wall->SetActive(false);
  }
}

}  // namespace
