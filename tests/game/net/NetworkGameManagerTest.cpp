/*
 * Drives NetworkGameManager::SpawnPlayer directly, without a server, and checks the static players
 * table, the ignoredSpawns counter and the log. The NetWorld base builds a new scene for each test
 * and clears the table, so ids can be reused between tests. Destroyed players need one engine
 * frame before the tests treat their ids as free.
 */
#include <gtest/gtest.h>

#include <limits>

#include "NetTestWorld.h"

namespace {

using game::NetworkGameManager;
using game::Quaternion;

class NetworkGameManagerTest : public ::testing::Test, public net_test::NetWorld {
 protected:
  void Spawn(int id, const std::string& name, engine::Vector3 at = {}, Quaternion rotation = {}) {
    gameManager->SpawnPlayer(id, name, at, rotation);
  }
  // Indexing adds an empty entry for an id that is not in the table, which would upset checks on
  // its size. Use it for ids already spawned, and TemplateOf for the others, as that looks up
  // without inserting.
  const game::NetworkPlayerManager* Player(int id) { return NetworkGameManager::players[id].Get(); }
};

TEST_F(NetworkGameManagerTest, PlacesEachPlayerFromTheTemplateItsIdCalls) {
  // Must be set before the spawns, because comparing an id with myId selects the Local or the
  // Remote template.
  client->myId = 2;
  // The sine and cosine of 45 degrees, so the quaternion {0, 0, s, s} is a turn of 90 degrees
  // about z.
  const float s = std::sqrt(0.5f);
  Spawn(2, "me", {1, 2, 0}, Quaternion{0, 0, s, s});
  Spawn(5, "you", {-1, 0, 0});
  EXPECT_EQ(TemplateOf(2), "Local");
  EXPECT_EQ(TemplateOf(5), "Remote");
  EXPECT_EQ(Player(2)->username, "me");
  EXPECT_EQ(Player(2)->id, 2);
  EXPECT_EQ(Player(2)->GetTransform().Position().y, 2.0f);
  EXPECT_NEAR(Player(2)->GetTransform().RotationZ(), 90.0f, 1e-3);
}

TEST_F(NetworkGameManagerTest, ARepeatedIdIsIgnoredWhileItsPlayerLives) {
  Spawn(3, "first", {1, 0, 0});
  const game::NetworkPlayerManager* first = Player(3);
  Spawn(3, "second", {2, 0, 0});
  EXPECT_EQ(Player(3), first) << "the first announcement stays";
  EXPECT_EQ(gameManager->ignoredSpawns, 1);
  EXPECT_EQ(first->username, "first");
  std::vector<game::NetworkPlayerManager*> all;
  for (engine::GameObject* root : engine_.World().Roots()) root->GetComponentsInChildren(all);
  EXPECT_EQ(all.size(), 1u) << "no second object was made";

  // The table entry may outlast the object, but its handle then reads as null, and that is what
  // lets id 3 be spawned again.
  engine::Destroy(&Player(3)->GetGameObject());
  engine_.Frames(1);
  Spawn(3, "again", {2, 0, 0});
  ASSERT_NE(Player(3), nullptr) << "an id whose player is gone takes the new one";
  EXPECT_EQ(Player(3)->username, "again");
}

TEST_F(NetworkGameManagerTest, UnusablePlacementsAreIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Spawn(1, "nan", {nan, 0, 0});
  Spawn(2, "inf", {0, 0, -inf});
  Spawn(3, "zero rotation", {}, Quaternion{0, 0, 0, 0});
  Spawn(4, "nan rotation", {}, Quaternion{0, nan, 0, 1});
  EXPECT_TRUE(NetworkGameManager::players.empty());
  EXPECT_EQ(gameManager->ignoredSpawns, 4);
  const std::string log = LogText();
  EXPECT_NE(log.find("spawnPlayer for player 1 ignored: its position or rotation is not usable"), std::string::npos) << log;
  // All four spawns are counted, yet the log names just player 1, so a server repeating bad
  // placements cannot flood it.
  EXPECT_EQ(log.find("spawnPlayer for player 2"), std::string::npos) << "only the first is logged";
}

TEST_F(NetworkGameManagerTest, TheTableIsCappedAtLivePlayers) {
  for (int id = 0; id < static_cast<int>(NetworkGameManager::kMaxPlayers); ++id) Spawn(id, "p");
  Spawn(1000, "one too many");
  EXPECT_EQ(TemplateOf(1000), "none");
  EXPECT_EQ(NetworkGameManager::players.size(), NetworkGameManager::kMaxPlayers);

  // Frees one place in a full table, so that the same id 1000 refused above is now accepted.
  engine::Destroy(&Player(0)->GetGameObject());
  engine_.Frames(1);
  Spawn(1000, "room now");
  EXPECT_EQ(TemplateOf(1000), "Remote") << "a gone player's entry makes room";
}

TEST_F(NetworkGameManagerTest, ASecondManagerRemovesOnlyItself) {
  engine::GameObject* other = engine_.World().CreateObject("Other");
  other->AddComponent<game::NetworkGameManager>();
  other->AddComponent<game::NetworkUIManager>();
  EXPECT_EQ(NetworkGameManager::instance.Get(), gameManager);
  EXPECT_EQ(game::NetworkUIManager::instance.Get(), ui);
  // The surplus components are still attached until a frame has run; the static instances must
  // point to the first ones even before that.
  engine_.Frames(1);
  EXPECT_EQ(other->GetComponent<game::NetworkGameManager>(), nullptr);
  EXPECT_EQ(other->GetComponent<game::NetworkUIManager>(), nullptr);
  EXPECT_FALSE(other->IsDestroyed());
}

}  // namespace
