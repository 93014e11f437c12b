/*
 * Exercises the loop that places obstacles ahead of the craft: where each copy goes, whether it is
 * switched on, and what pauses or ends the sequence. A test calls BootLoop, may adjust the level
 * end, then calls StartRun, which stops one frame short of step 0, and moves on with NextStep. A
 * cycle has as many steps as the hazard list has entries and opens with the gate. Crash, level end
 * and time scale are changed between frames through shared state, and the outcome is read from the
 * spawner's current item and the number of active copies.
 */
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/craft/CameraFollow.h"
#include "game/craft/Ship.h"
#include "game/progress/LevelManager.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"
#include "game/world/Hazard.h"
#include "game/world/WorldCreator.h"
#include "game/world/WorldTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::WorldCreator;

// The expected heights build on this value: 7 + 18 = 25 after a long item and 7 + 10 = 17 after a
// short one.
constexpr float kCameraY = 7;
// Off centre, so a copy placed at the craft's x can be told from one centred at 0.
constexpr float kCraftX = 1.5f;
constexpr int kFramesPerSecond = 60;
// Short timings keep the runs small: the lead-in is 1 s and a step 0.5 s.
constexpr float kLeadIn = 1;
// This is 30 frames at 60 per second, a whole number, so NextStep lands exactly on the frame of a
// step.
constexpr float kStep = 0.5f;

// A game screen reduced to what the spawn loop reads: session flags, level progression, craft,
// camera and the spawner, whose list is one gate followed by the `others` templates.
class SpawnLoopTest : public world_testing::WorldTest {
 protected:
  // Each entry gets a template of its own, so with the gate the list has `others` + 1 entries.
  // Tests rely on that as the cycle length: 10 others give steps 0 to 10.
  void BootLoop(const std::string& otherKind = "Square", int others = 10, bool withGate = true) {
    nlohmann::json gates = nlohmann::json::array(), squares = nlohmann::json::array();
    if (withGate) {
      AddTemplate("Gate", world_testing::ObstacleTemplate("Gate"));
      gates.push_back("Gate");
    }
    for (int i = 0; i < others; ++i) {
      AddTemplate("Other" + std::to_string(i), world_testing::ObstacleTemplate(otherKind));
      squares.push_back("Other" + std::to_string(i));
    }
    Boot({{{"name", "Session"}, {"components", {{{"type", "GameManager"}}, {{"type", "DestroyManager"}}}}},
          {{"name", "Level"}, {"components", {{{"type", "LevelManager"}}}}},
          {{"name", "Craft"},
           {"position", {kCraftX, -1.5, 0}},
           {"components", {{{"type", "Ship"}, {"moveSpeed", 5}, {"strafeSpeed", 5}, {"timeToMove", 10}}}}},
          {{"name", "Camera"}, {"position", {0, kCameraY, -10}}, {"components", {{{"type", "CameraFollow"}}}}},
          {{"name", "Spawner"},
           {"components",
            {{{"type", "WorldCreator"},
              {"wcGates", gates},
              {"wcSquare", squares},
              {"secondsToWait", kLeadIn},
              {"timeForNext", kStep}}}}}});
    Frames(1);
    wc_ = WorldCreator::Instance.Get();
    ASSERT_NE(wc_, nullptr);
    ASSERT_FLOAT_EQ(game::CameraFollow::CamPos.y, kCameraY) << "the camera stands still while nobody flies";
    // Far above the heights of 17 and 25, so no copy is left off for lying beyond the level end
    // unless a test lowers this.
    game::LevelManager::Instance->levelExpLength = 1000;
  }

  // Starts the run and lets the lead-in pass, up to the frame before the first step.
  void StartRun() {
    game::GameManager::Instance->hasGameStarted = true;
    Frames(1);  // this frame starts the sequence
    // Runs 59 frames. With the 1 s lead-in being 60 frames long, the next single frame is step 0.
    Seconds(kLeadIn - 1.0f / kFramesPerSecond);
  }
  // Counts frames, not game time, so it also passes while the time scale is 0. Adding 0.5 rounds
  // to the nearest frame; without it a product just under 59 would be cut to 58.
  void Seconds(float s) { Frames(static_cast<int>(s * kFramesPerSecond + 0.5f)); }
  // Runs up to and including the frame of the next step (the first call after StartRun: step 0).
  void NextStep(bool first = false) { Frames(first ? 1 : static_cast<int>(kStep * kFramesPerSecond)); }

  // Null before the first step, and again after a step that found no free copy.
  GameObject* Item() const { return wc_->hazardItem.Get(); }
  // Counts only copies that are switched on; one that was placed but left off does not show up
  // here.
  int ActiveCount() const {
    int n = 0;
    for (const auto& ref : wc_->hazardsList) n += ref->ActiveSelf();
    return n;
  }
  // Takes effect at the next step, because the loop reads the craft's x when it places a copy.
  void MoveCraft(float x) {
    Vector3 p = game::Ship::Instance->GetTransform().Position();
    game::Ship::Instance->GetTransform().SetPosition({x, p.y, p.z});
  }

  WorldCreator* wc_ = nullptr;
};

TEST_F(SpawnLoopTest, AGateIsCentredAndTheShortItemsAfterItGoAt18ThenAt10AboveTheCameraAtTheCraftsX) {
  BootLoop();
  StartRun();
  EXPECT_EQ(Item(), nullptr) << "nothing before the lead-in is over";
  EXPECT_EQ(ActiveCount(), 0);

  NextStep(true);
  GameObject* gate = Item();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->GetComponent<game::Hazard>()->type, game::Hazard::HazardTypes::Gate) << "each cycle opens with a gate";
  EXPECT_EQ(gate->GetTransform().Position(), Vector3(0, kCameraY + 18, 0)) << "centred, whatever the craft's x";
  EXPECT_TRUE(gate->ActiveSelf());
  // The flag carries over to the next step: a short item that finds it set goes to 18 above the
  // camera instead of 10, and clears it.
  EXPECT_TRUE(wc_->hasSpawnedLongItem);

  NextStep();
  GameObject* first = Item();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, gate);
  EXPECT_EQ(first->GetTransform().Position(), Vector3(kCraftX, kCameraY + 18, 0)) << "the first short item after a long one";
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_FALSE(wc_->hasSpawnedLongItem);

  // Moving the craft between steps shows that its x is read afresh for each copy, not kept from
  // the start of the run.
  MoveCraft(-2);
  NextStep();
  GameObject* second = Item();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->GetTransform().Position(), Vector3(-2, kCameraY + 10, 0));
  EXPECT_FLOAT_EQ(wc_->distanceFromShip, 10);
  EXPECT_EQ(ActiveCount(), 3);
}

TEST_F(SpawnLoopTest, EachKindIsPlacedByItsPlacementClass) {
  const std::pair<const char*, bool> kinds[] = {
      {"Circle", false},      {"Square", false},      {"Rect", false},      {"Hex", false},
      {"Curve", true},        {"Block", true},        {"Barrage", true},    {"SquareMaze", true},
      {"SpikeMaze", true},    {"GenericMaze", true},  {"CircleOfDoom", true}, {"SwingBall", true},
      {"OscillatorType", true}, {"DeathBox", false},  {"Missile", false}};
  for (const auto& [kind, isLong] : kinds) {
    SCOPED_TRACE(kind);
    library_ = {};
    // All eight others are of the same kind, so the expected position holds whichever of them the
    // draw picks.
    BootLoop(kind, 8);
    StartRun();
    NextStep(true);  // the gate
    NextStep();
    ASSERT_NE(Item(), nullptr);
    // The item before this one is the gate, which is long, so both classes land at 18 above the
    // camera here and only the x differs.
    EXPECT_EQ(Item()->GetTransform().Position(), Vector3(isLong ? 0 : kCraftX, kCameraY + 18, 0));
    EXPECT_EQ(wc_->hasSpawnedLongItem, isLong);
    NextStep();
    ASSERT_NE(Item(), nullptr);
    // Now the item before is of the tested kind itself. After a long one the height stays at 7 +
    // 18 = 25; after a short one it drops to 7 + 10 = 17.
    EXPECT_EQ(Item()->GetTransform().Position(), Vector3(isLong ? 0 : kCraftX, kCameraY + (isLong ? 18 : 10), 0));
  }
}

TEST_F(SpawnLoopTest, ACopyAboveTheLevelEndIsPlacedButLeftOffAndOneExactlyAtItIsSwitchedOn) {
  struct Case {
    float levelEnd;
    bool gateOn, firstOn, secondOn;
  };
  // The gate and the first square land at camera + 18 = 25, the second square at 17.
  const Case cases[] = {{25, true, true, true}, {24, false, false, true}, {16, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level end " + std::to_string(c.levelEnd));
    library_ = {};
    BootLoop();
    game::LevelManager::Instance->levelExpLength = static_cast<int>(c.levelEnd);
    StartRun();
    const bool expected[] = {c.gateOn, c.firstOn, c.secondOn};
    // Heights do not depend on whether a copy was switched on. With the level end at 24, the first
    // two copies stay off at 25, yet the third still goes to 17 and comes on.
    const float heights[] = {25, 25, 17};
    for (int step = 0; step < 3; ++step) {
      NextStep(step == 0);
      ASSERT_NE(Item(), nullptr);
      EXPECT_FLOAT_EQ(Item()->GetTransform().Position().y, heights[step]) << "placed in any case";
      EXPECT_EQ(Item()->ActiveSelf(), expected[step]) << "step " << step;
    }
  }
}

TEST_F(SpawnLoopTest, ACrashMidCyclePlacesTheRestOfTheCycleSwitchedOffAndEndsTheLoopForGood) {
  BootLoop("Square", 10);
  StartRun();
  NextStep(true);
  NextStep();
  ASSERT_EQ(ActiveCount(), 2);

  game::DestroyManager::Instance->isDestroyed = true;
  MoveCraft(-1);
  // Steps 2 to 10 finish the cycle over the 11 entries.
  std::vector<GameObject*> chosen;
  for (int step = 2; step <= 10; ++step) {
    NextStep();
    GameObject* item = Item();
    ASSERT_NE(item, nullptr) << "step " << step;
    chosen.push_back(item);
    EXPECT_EQ(item->GetTransform().Position(), Vector3(-1, kCameraY + 10, 0)) << "placed as usual";
    EXPECT_FALSE(item->ActiveSelf());
    // The two are the gate and the first square from before the crash; the crash flag does not
    // make the loop switch them off.
    EXPECT_EQ(ActiveCount(), 2);
  }

  // The wait after the last step ends at the cycle check, which finds the crash; the continue comes
  // only afterwards.
  NextStep();
  game::DestroyManager::Instance->isDestroyed = false;
  // Every copy is freed and the last one moved to a spot the loop would not choose, so a step that
  // still ran would show up as a new item, a changed position or an active copy.
  for (auto& ref : wc_->hazardsList) ref->SetActive(false);
  GameObject* last = Item();
  last->GetTransform().SetPosition({9, 9, 0});
  Seconds(10 * kStep);
  EXPECT_EQ(Item(), last) << "no further step chose anything";
  EXPECT_EQ(last->GetTransform().Position(), Vector3(9, 9, 0));
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(SpawnLoopTest, ACrashAndAContinueBetweenTwoStepsStillCostTheNextChosenCopy) {
  BootLoop("Square", 10);
  StartRun();
  NextStep(true);
  NextStep();
  game::DestroyManager::Instance->isDestroyed = true;
  // One frame is enough, far less than the 30 between steps, because the crash is noticed every
  // frame and not only when a step is due.
  Frames(1);
  game::DestroyManager::Instance->isDestroyed = false;
  EXPECT_TRUE(wc_->onPause) << "latched by the frame that saw the crash";

  NextStep();
  ASSERT_NE(Item(), nullptr);
  EXPECT_FALSE(Item()->ActiveSelf()) << "placed, not switched on";
  EXPECT_FALSE(wc_->onPause) << "consumed by the copy it cost";
  NextStep();
  ASSERT_NE(Item(), nullptr);
  EXPECT_TRUE(Item()->ActiveSelf());
  // The gate, the first square and the latest square are on. The copy that paid for the crash is
  // not counted.
  EXPECT_EQ(ActiveCount(), 3);
}

TEST_F(SpawnLoopTest, AStepThatFindsNothingLeavesThePauseLatchForTheNextOneThatDoes) {
  BootLoop("Square", 7);
  StartRun();
  NextStep(true);
  // Every square busy: the coming steps choose nothing.
  for (std::size_t i = 1; i < wc_->hazardsList.size(); ++i) wc_->hazardsList[i]->SetActive(true);
  game::DestroyManager::Instance->isDestroyed = true;
  Frames(1);
  game::DestroyManager::Instance->isDestroyed = false;
  NextStep();
  EXPECT_EQ(Item(), nullptr);
  EXPECT_TRUE(wc_->onPause);

  // One square freed: a later step of this cycle finds it within its draws and pays the latch.
  GameObject* freed = wc_->hazardsList[2].Get();
  freed->SetActive(false);
  // Eight entries make steps 0 to 7. Steps 0 and 1 have passed, so six intervals of 30 frames
  // remain, 180 frames in all.
  const int framesLeftInCycle = static_cast<int>(kStep * kFramesPerSecond) * 6;
  // Advances one frame at a time to stop right where the latch is consumed. The freed square stays
  // off, so a later step could choose it again and switch it on.
  for (int f = 0; f < framesLeftInCycle && wc_->onPause; ++f) Frames(1);
  EXPECT_FALSE(wc_->onPause);
  EXPECT_EQ(Item(), freed);
  EXPECT_FALSE(freed->ActiveSelf()) << "the copy that consumed the latch stays off";
}

TEST_F(SpawnLoopTest, PausedGameTimeFreezesTheLeadInAndTheStepInterval) {
  BootLoop();
  game::GameManager::Instance->hasGameStarted = true;
  Frames(1);
  engine::Time::SetTimeScale(0);
  Seconds(20);
  EXPECT_EQ(Item(), nullptr);
  engine::Time::SetTimeScale(1);
  // The same 59 frames as in StartRun: the paused 20 s counted for nothing, and the lead-in goes
  // on from where it stood.
  Seconds(kLeadIn - 1.0f / kFramesPerSecond);
  EXPECT_EQ(Item(), nullptr);
  NextStep(true);
  GameObject* gate = Item();
  ASSERT_NE(gate, nullptr);

  engine::Time::SetTimeScale(0);
  Seconds(20);
  EXPECT_EQ(Item(), gate);
  engine::Time::SetTimeScale(1);
  // A full interval is still due after the pause, since the gate was placed in the last frame
  // before it.
  NextStep();
  EXPECT_NE(Item(), gate);
}

TEST_F(SpawnLoopTest, OnceTheLevelIsCompleteTheCycleRunsOutAndEverythingAboveTheEndIsSwitchedOff) {
  BootLoop("Square", 4);
  StartRun();
  NextStep(true);
  NextStep();
  GameObject* gate = wc_->hazardsList[0].Get();
  ASSERT_TRUE(gate->ActiveSelf());

  game::LevelManager::Instance->levelExpLength = 20;  // the gate and first square (25) lie beyond it
  game::LevelManager::Instance->isLevelComplete = true;
  // No step is due in this frame, so what switches the copies off is work done every frame and not
  // the placement itself.
  Frames(1);
  EXPECT_FALSE(gate->ActiveSelf()) << "switched off by the per-frame step";
  EXPECT_EQ(ActiveCount(), 0);

  // Three steps remain in the cycle; their copies land at 17, within the level, and are switched on.
  for (int step = 2; step <= 4; ++step) {
    NextStep();
    ASSERT_NE(Item(), nullptr);
    EXPECT_TRUE(Item()->ActiveSelf()) << "step " << step;
  }
  // Five entries make steps 0 to 4, so these are the copies of steps 2, 3 and 4; the gate and the
  // first square went off when the level was completed.
  EXPECT_EQ(ActiveCount(), 3);
  // With everything off and free, any further step would show as an active copy during the five
  // intervals that follow.
  for (auto& ref : wc_->hazardsList) ref->SetActive(false);
  Seconds(5 * kStep);
  EXPECT_EQ(ActiveCount(), 0) << "the cycle check ended the loop";
}

TEST_F(SpawnLoopTest, AnEmptyHazardListEndsTheLoopInsteadOfSpinning) {
  BootLoop("Square", 0, /*withGate=*/false);
  ASSERT_TRUE(wc_->hazardsList.empty());
  StartRun();
  // Taken while the spawner is still in its lead-in, so the drop by exactly one is its own
  // sequence ending, however many others are running.
  const std::size_t before = World().RunningSequenceCount();
  Seconds(2);
  EXPECT_EQ(World().RunningSequenceCount(), before - 1) << "the spawner's sequence is over";
  EXPECT_EQ(Item(), nullptr);
}

}  // namespace
