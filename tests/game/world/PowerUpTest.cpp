/*
 * Checks when and where a booster appears during a run, how a blocked spot is retried, and how a
 * booster is pushed out of what it overlaps. Most tests build a small screen with BootCreator,
 * then write the threshold and the distance straight into the live components and advance in
 * physics-sized frames. Results are read back from the pool's list and from the creator's public
 * fields. Booting has to come first, because the helpers reach the level and the pool through
 * their static instances.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/progress/LevelManager.h"
#include "game/session/GameManager.h"
#include "game/world/PowerUpCollision.h"
#include "game/world/PowerUpCreator.h"
#include "game/world/PowerUpManager.h"
#include "game/world/WorldTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::PowerUpCreator;

constexpr float kStep = 0.02f;  // frames of one physics step each

class PowerUpTest : public world_testing::WorldTest {
 protected:
  // Call this before setting randomDistanceToSpawn: the step taken inside lets the creator make
  // its own draw, which the tests then replace with a fixed value. The run is marked as started
  // only after that step.
  void BootCreator(int level, int boosters = 5) {
    AddTemplate("Booster", world_testing::PlainTemplate());
    Boot({{{"name", "Session"}, {"components", {{{"type", "GameManager"}}, {{"type", "DestroyManager"}}}}},
          {{"name", "Level"}, {"components", {{{"type", "LevelManager"}}}}},
          {{"name", "Craft"},
           {"position", {0, -1.5, 0}},
           {"components", {{{"type", "Ship"}, {"moveSpeed", 5}, {"strafeSpeed", 5}, {"timeToMove", 10}}}}},
          {{"name", "Pools"},
           {"components",
            {{{"type", "PowerUpManager"}, {"gliderBoosterPowerUp", "Booster"}, {"amountToSpawn", boosters}}}}},
          {{"name", "Creator"},
           {"position", {0.5, 3, 0}},
           {"components", {{{"type", "PowerUpCreator"}, {"radius", 1}, {"offsetValue", 2}}}}}});
    game::LevelManager::Instance->currentLevel = level;
    Steps(1);
    creator_ = Find("Creator")->GetComponent<PowerUpCreator>();
    game::GameManager::Instance->hasGameStarted = true;
  }
  void Steps(int n) { Frames(n, kStep); }
  void SetDistance(int d) { game::LevelManager::Instance->distance = d; }
  // Built anew from the pool on each call, so a booster switched off since the last call is no
  // longer in the result.
  std::vector<GameObject*> ActiveBoosters() const {
    std::vector<GameObject*> out;
    for (const auto& ref : game::PowerUpManager::Instance->boosterPowerUpList)
      if (ref->ActiveSelf()) out.push_back(ref.Get());
    return out;
  }

  PowerUpCreator* creator_ = nullptr;
};

TEST_F(PowerUpTest, FromLevelFiveTheBoosterAppearsAtTheCreatorsOwnXOnceTheThresholdIsReached) {
  const std::pair<int, bool> levels[] = {{1, false}, {4, false}, {5, true}, {40, true}};
  for (const auto& [level, placed] : levels) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Boot moves the library into the engine, so each round starts from a fresh one before
    // templates are added again.
    library_ = {};
    BootCreator(level);
    creator_->randomDistanceToSpawn = 50;
    SetDistance(49);
    Steps(20);
    EXPECT_TRUE(ActiveBoosters().empty()) << "below the threshold";
    SetDistance(50);
    Steps(1);
    ASSERT_EQ(ActiveBoosters().size(), placed ? 1u : 0u);
    EXPECT_EQ(creator_->hasSpawned, placed);
    if (placed) {
      // The height is the creator's y plus its offsetValue: 3 + 2 = 5. The x is the creator's own
      // 0.5.
      EXPECT_EQ(ActiveBoosters().front()->GetTransform().Position(), Vector3(0.5f, 5, 0));
    }
  }
}

TEST_F(PowerUpTest, ARunOffersOneBoosterEvenIfItIsTakenAtOnce) {
  BootCreator(5);
  creator_->randomDistanceToSpawn = 50;
  SetDistance(60);
  Steps(1);
  ASSERT_EQ(ActiveBoosters().size(), 1u);
  ActiveBoosters().front()->SetActive(false);  // collected
  // The distance is far past the threshold and the pool of five has free copies again, so only the
  // creator's record of having spawned holds back a second booster.
  SetDistance(200);
  Steps(50);
  EXPECT_TRUE(ActiveBoosters().empty());
}

TEST_F(PowerUpTest, TheThresholdIsDrawnFrom50To74AndNever75) {
  AddTemplate("Booster", world_testing::PlainTemplate());
  Boot();
  std::vector<PowerUpCreator*> creators;
  // With 25 possible values, 3000 draws give about 120 of each, so a value missing by chance is
  // practically ruled out.
  for (int i = 0; i < 3000; ++i) creators.push_back(World().CreateObject("Creator")->AddComponent<PowerUpCreator>());
  Steps(1);
  std::set<int> seen;
  for (const PowerUpCreator* c : creators) seen.insert(c->randomDistanceToSpawn);
  EXPECT_EQ(*seen.begin(), 50);
  EXPECT_EQ(*seen.rbegin(), 74);
  EXPECT_EQ(seen.size(), 25u) << "every value of 50..74 comes up";
}

TEST_F(PowerUpTest, ATakenSpotIsTriedAgainWithANewDrawEachPhysicsStep) {
  BootCreator(5);
  creator_->randomDistanceToSpawn = 50;
  SetDistance(50);
  // Covers x from -2.5 to 0 at the spot's height 5: draws in [-2, 0] are refused.
  Box("Untagged", {-1.25f, 5}, {2.5f, 1});
  // The limit of 200 steps keeps the test finite if no draw is ever accepted; the size check after
  // the loop then fails.
  for (int step = 0; step < 200 && ActiveBoosters().empty(); ++step) {
    Steps(1);
    if (ActiveBoosters().empty()) {
      EXPECT_FALSE(creator_->canSpawnHere);
      EXPECT_LE(creator_->xSpawnPos, 0.0f) << "only a spot inside the box is refused";
    }
  }
  ASSERT_EQ(ActiveBoosters().size(), 1u);
  // The accepted draw decides only whether the booster may appear. It is still placed at the
  // creator's x.
  EXPECT_GT(creator_->xSpawnPos, 0.0f);
  EXPECT_EQ(ActiveBoosters().front()->GetTransform().Position(), Vector3(0.5f, 5, 0)) << "still the creator's x";
}

TEST_F(PowerUpTest, WithNoFreeBoosterTheCreatorKeepsTrying) {
  // An empty pool shows that hasSpawned is set by an actual placement, not by reaching the
  // threshold.
  BootCreator(5, /*boosters=*/0);
  creator_->randomDistanceToSpawn = 50;
  SetDistance(80);
  Steps(30);
  EXPECT_FALSE(creator_->hasSpawned);
}

TEST_F(PowerUpTest, TheBoosterIsPushedOutOfObstaclesButNotOutOfTheCraftOrAnotherBooster) {
  // Level 1 is below the first level with boosters, so the creator adds none of its own to the
  // scene.
  BootCreator(1);
  struct Case {
    const char* tag;
    bool pushed;
  };
  const Case cases[] = {{"Hazard", true}, {"Untagged", true}, {"Ship", false}, {"GliderBooster", false}};
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Each pair stands 10 units from the previous one, so the cases do not touch each other.
    x += 10;
    GameObject* booster = Box("GliderBooster", {x, 0}, {1, 1});
    booster->AddComponent<game::PowerUpCollision>();
    GameObject* other = Box(c.tag, {x + 0.8f, 0}, {1, 1});
    Frames(2);
    const Vector3 p = booster->GetTransform().Position();
    if (c.pushed) {
      // Two boxes 1 wide with centres 0.8 apart overlap by 0.2, so the first booster moves from 10
      // to 9.8.
      EXPECT_NEAR(p.x, x - 0.2f, 1e-3) << "just out, away from the other box";
      EXPECT_NEAR(p.y, 0, 1e-4);
    } else {
      EXPECT_EQ(p, Vector3(x, 0, 0));
    }
    EXPECT_EQ(other->GetTransform().Position(), Vector3(x + 0.8f, 0, 0)) << "the other never moves";
  }
}

}  // namespace
