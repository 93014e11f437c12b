/*
 * Tests the gold spawner's timing, its choice of column and its free-place check, and the pieces
 * that switch themselves off inside hazards. The spawner repeats a cycle of 4 s: about 3 s quiet,
 * then a window of about 1 s that lays a piece every 0.12 s in one column. BootGold builds the
 * world and runs one frame to arm the timers, and nothing advances until Start() sets the flag.
 * Some tests run whole windows through RunWindow, while others write the spawner's timers directly
 * to land on one particular frame.
 */
#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/progress/LevelManager.h"
#include "game/session/GameManager.h"
#include "game/world/CoinManager.h"
#include "game/world/CoinSpawner.h"
#include "game/world/GoldSelfDestruct.h"
#include "game/world/WorldTestSupport.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::CoinSpawner;

constexpr float kDt = 1.0f / 60;
// The spawner stands at (0.5, 3); its spot is `offsetValue` 2 above it, at the column's x alone.
constexpr float kSpawnerX = 0.5f;
constexpr float kSpotY = 5;

class GoldTest : public world_testing::WorldTest {
 protected:
  // The default pool of 40 covers the longest test: four windows of at most 9 pieces make 36. The
  // level length is raised to 1000 so that the level-end cleanup leaves gold at height 5 alone; a
  // test that wants the cleanup lowers it again.
  void BootGold(int coins = 40) {
    AddTemplate("Coin", world_testing::PlainTemplate());
    Boot({{{"name", "Session"}, {"components", {{{"type", "GameManager"}}, {{"type", "DestroyManager"}}}}},
          {{"name", "Level"}, {"components", {{{"type", "LevelManager"}}}}},
          {{"name", "Craft"},
           {"position", {0, -1.5, 0}},
           {"components", {{{"type", "Ship"}, {"moveSpeed", 5}, {"strafeSpeed", 5}, {"timeToMove", 10}}}}},
          {{"name", "Pools"}, {"components", {{{"type", "CoinManager"}, {"coinToSpawn", "Coin"}, {"amountToSpawn", coins}}}}},
          {{"name", "GoldSpawner"},
           {"position", {kSpawnerX, 3, 0}},
           {"components", {{{"type", "CoinSpawner"}, {"radius", 1.5}, {"offsetValue", 2}}}}}});
    Frames(1);
    spawner_ = Find("GoldSpawner")->GetComponent<CoinSpawner>();
    game::LevelManager::Instance->levelExpLength = 1000;
  }
  void Start() { game::GameManager::Instance->hasGameStarted = true; }

  // Pieces come back in pool order. RunWindow takes the last one as the newest, which holds while
  // the pool hands pieces out in list order and none goes off in between.
  std::vector<GameObject*> ActiveGold() const {
    std::vector<GameObject*> out;
    for (const auto& ref : game::CoinManager::Instance->coinList)
      if (ref->ActiveSelf()) out.push_back(ref.Get());
    return out;
  }
  // The pieces of one window: those placed while it stayed open, and the one placed in the frame
  // that closed it, if any.
  struct Window {
    std::vector<float> xs;
    std::optional<float> closingX;
  };
  // Runs until the window that is open (or the next one) has closed again.
  Window RunWindow() {
    // Returns when canSpawn goes from true to false. `opened` is updated after the closing test,
    // so the frame that opens a window cannot be taken for the one that closes it. The limit of
    // 600 frames is 10 s, more than two cycles, and keeps a spawner that never closes from hanging
    // the test.
    Window w;
    bool opened = spawner_->canSpawn;
    for (int f = 0; f < 10 * 60; ++f) {
      const std::size_t before = ActiveGold().size();
      Frames(1);
      const auto now = ActiveGold();
      const bool closed = opened && !spawner_->canSpawn;
      // The column is read from the piece placed in this very frame. A piece that arrives in the
      // closing frame is kept apart because it may lie in a different column.
      if (now.size() > before) {
        const float x = now.back()->GetTransform().Position().x;
        if (closed) w.closingX = x;
        else w.xs.push_back(x);
      }
      if (closed) break;
      opened = opened || spawner_->canSpawn;
    }
    return w;
  }

  CoinSpawner* spawner_ = nullptr;
};

TEST_F(GoldTest, TheFirstFrameArmsTheTimersAndNothingRunsBeforeTheStart) {
  BootGold();
  EXPECT_FLOAT_EQ(spawner_->spawnTimer, 4);
  EXPECT_FLOAT_EQ(spawner_->lastSpawnTime, 0.12f);
  // Called directly, this places a piece even before the start, which gives the cleanup something
  // to remove.
  spawner_->SpawnGold();
  ASSERT_EQ(ActiveGold().size(), 1u);
  game::LevelManager::Instance->levelExpLength = 2;  // the piece, at y 5, is beyond it
  Frames(120);
  EXPECT_FLOAT_EQ(spawner_->spawnTimer, 4) << "no timer before the start tap";
  EXPECT_EQ(ActiveGold().size(), 1u) << "not even the level-end cleanup";
  Start();
  Frames(1);
  EXPECT_TRUE(ActiveGold().empty()) << "gold beyond the level end goes off every frame";
}

TEST_F(GoldTest, AWindowLaysOneColumnAboutEveryFourSeconds) {
  BootGold();
  Start();
  std::optional<float> carried;  // the offset a closing-frame piece drew for the next window
  std::set<float> columns;
  for (int window = 0; window < 4; ++window) {
    SCOPED_TRACE("window " + std::to_string(window));
    const double from = engine::Time::GameTime();
    const Window w = RunWindow();
    ASSERT_FALSE(w.xs.empty());
    // At 0.12 s a piece, 1 s has room for about 8.3 pieces. Frame rounding moves this a little,
    // hence 7 to 9, with the closing piece included.
    EXPECT_GE(w.xs.size() + w.closingX.has_value(), 7u) << "a piece every 0.12 s in a window of about 1 s";
    EXPECT_LE(w.xs.size() + w.closingX.has_value(), 9u);
    for (float x : w.xs) EXPECT_FLOAT_EQ(x, w.xs.front()) << "one column per window";
    if (carried) {
      EXPECT_FLOAT_EQ(w.xs.front(), *carried) << "the offset drawn in the previous closing frame";
    }
    // The offset is drawn from -2 to 2 around the spawner, so columns lie between -1.5 and 2.5.
    EXPECT_GE(w.xs.front(), kSpawnerX - 2);
    EXPECT_LE(w.xs.front(), kSpawnerX + 2);
    EXPECT_NEAR(engine::Time::GameTime() - from, 4, 2 * kDt) << "quiet phase plus window";
    columns.insert(w.xs.front());
    carried = w.closingX;
  }
  // Exact float values are collected, so four entries mean four separate draws. A carried offset
  // is not counted twice, since only the column a window actually uses is inserted.
  EXPECT_EQ(columns.size(), 4u) << "each window has its own offset";
  for (GameObject* piece : ActiveGold()) EXPECT_FLOAT_EQ(piece->GetTransform().Position().y, kSpotY);
}

TEST_F(GoldTest, WhileTheSpotIsTakenNoTimerMovesAndThePhaseResumesWhereItStopped) {
  struct Case {
    const char* phase;
    // The value is in seconds and is multiplied by 60 below. 1.0 stops after 60 frames in the
    // quiet phase, and 3.3 after about 198, past the 3 s quiet phase and inside the window.
    float framesBefore;  // run this long from the start before the spot is blocked
  };
  const Case cases[] = {{"quiet phase", 1.0f}, {"window", 3.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    library_ = {};
    BootGold();
    Start();
    Frames(static_cast<int>(c.framesBefore * 60));
    // A box over the spot (xSpawnPos, 5).
    GameObject* blocker = Box("Untagged", {spawner_->xSpawnPos, kSpotY}, {0.5f, 0.5f});
    // The state is recorded before any frame runs with the blocker in place. The timers are then
    // compared exactly, because a frozen timer has had no arithmetic done on it.
    const float spawnTimer = spawner_->spawnTimer, lastSpawnTime = spawner_->lastSpawnTime;
    const bool canSpawn = spawner_->canSpawn;
    const std::size_t gold = ActiveGold().size();
    Frames(90);
    EXPECT_FALSE(spawner_->canSpawnHere);
    EXPECT_EQ(spawner_->spawnTimer, spawnTimer);
    EXPECT_EQ(spawner_->lastSpawnTime, lastSpawnTime);
    EXPECT_EQ(spawner_->canSpawn, canSpawn);
    EXPECT_EQ(ActiveGold().size(), gold);

    blocker->SetActive(false);
    Frames(1);
    EXPECT_TRUE(spawner_->canSpawnHere);
    EXPECT_NEAR(spawner_->spawnTimer, spawnTimer - kDt, 1e-5) << "one frame on from where it froze";
  }
}

TEST_F(GoldTest, TheFrameThatOpensTheWindowCountsItsTimeTwice) {
  BootGold();
  Start();
  Frames(1);
  // The timer loses one frame and falls to 1 - kDt/2, below the quarter, which opens the window.
  // The open window then takes off the same frame again, giving 1 - 1.5 kDt.
  spawner_->spawnTimer = 1 + kDt / 2;  // just above a quarter of 4
  Frames(1);
  EXPECT_TRUE(spawner_->canSpawn);
  EXPECT_NEAR(spawner_->spawnTimer, 1 - 1.5f * kDt, 1e-5);
}

TEST_F(GoldTest, APieceThatFallsInTheClosingFrameDrawsTheOffsetTheNextWindowKeeps) {
  BootGold();
  Start();
  Frames(1);
  spawner_->canSpawn = true;
  spawner_->spawnXPosOnce = true;
  spawner_->xSpawnPos = 1.75f;
  // Both timers have half a frame left, so the window closes and a piece falls due in the same
  // frame. The close resets the timer to 4 and clears spawnXPosOnce. The piece then finds no
  // offset, draws a new one and sets the flag again, so the next window keeps that offset instead
  // of drawing its own.
  spawner_->spawnTimer = kDt / 2;
  spawner_->lastSpawnTime = kDt / 2;
  Frames(1);
  EXPECT_FALSE(spawner_->canSpawn) << "the window closed";
  EXPECT_FLOAT_EQ(spawner_->spawnTimer, 4);
  ASSERT_EQ(ActiveGold().size(), 1u) << "and its last piece was still placed";
  const float fresh = spawner_->xSpawnPos;
  EXPECT_NE(fresh, 1.75f);
  EXPECT_TRUE(spawner_->spawnXPosOnce) << "drawn after the close cleared the flag";
  EXPECT_FLOAT_EQ(ActiveGold().front()->GetTransform().Position().x, kSpawnerX + fresh);

  const Window next = RunWindow();
  ASSERT_FALSE(next.xs.empty());
  for (float x : next.xs) EXPECT_FLOAT_EQ(x, kSpawnerX + fresh) << "the next window reuses it";
}

TEST_F(GoldTest, AnEmptyPoolPlacesNothingButKeepsTheRhythm) {
  BootGold(/*coins=*/0);
  Start();
  Frames(1);
  // 0.9 is below the quarter of 4, so the window stays open through the frame while the piece
  // timer runs out.
  spawner_->spawnTimer = 0.9f;
  spawner_->canSpawn = true;
  spawner_->lastSpawnTime = kDt / 2;
  Frames(1);
  EXPECT_FLOAT_EQ(spawner_->lastSpawnTime, 0.12f) << "reset although no piece came";
  EXPECT_TRUE(spawner_->coinList.empty());
}

TEST_F(GoldTest, TheFreePlaceTestLooksAtWidenedBoundsOfTheCandidatesTheCircleFinds) {
  BootGold();
  Box("Hazard", {0, 0}, {1, 1});  // bounds ±0.5, widened to ±0.6
  // A place is refused only if the circle touches the box and the point also lies within the
  // widened bounds. At x 0.55 a radius of 0.2 reaches the edge at 0.5, but 0.01 stops at 0.54 and
  // finds nothing. At y -0.65 the circle reaches the box, yet the point is past 0.6, so the place
  // is free.
  struct Case {
    Vector3 point;
    float radius;
    bool free;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0.1f, false},      // inside
      {{0.55f, 0, 0}, 0.2f, false},  // in the margin, the circle reaches the box
      {{0.55f, 0, 0}, 0.01f, true},  // in the margin, but the circle finds no candidate
      {{0, 0.59f, 0}, 0.5f, false},  // top margin
      {{0, -0.65f, 0}, 0.5f, true},  // below the margin
      {{0.7f, 0.7f, 0}, 1, true},    // beside the corner
  };
  for (const Case& c : cases)
    EXPECT_EQ(spawner_->PreventSpawnInWrongPlace(c.point, c.radius), c.free)
        << "(" << c.point.x << ", " << c.point.y << ") radius " << c.radius;
}

TEST_F(GoldTest, AGoldPieceInsideAHazardSwitchesItselfOffAndOnlyThen) {
  BootGold();
  auto piece = [&](engine::Vector2 at) {
    GameObject* g = Box("Gold", at, {0.4f, 0.4f});
    g->AddComponent<game::GoldSelfDestruct>();
    return g;
  };
  // This piece spans 9.8 to 10.2 in x and the hazard starts at 10.05, so they overlap. The second
  // pair has the same layout with another tag, which shows that the tag decides and not the
  // contact.
  GameObject* inHazard = piece({10, 10});
  Box("Hazard", {10.3f, 10}, {0.5f, 0.5f});
  GameObject* inOther = piece({20, 20});
  Box("Untagged", {20.3f, 20}, {0.5f, 0.5f});
  GameObject* alone = piece({30, 30});
  Frames(2);
  EXPECT_FALSE(inHazard->ActiveSelf());
  EXPECT_TRUE(inOther->ActiveSelf());
  EXPECT_TRUE(alone->ActiveSelf());
}

// The pieces are looked at together once a frame: every frame again, a piece back from the pool as
// well, and only with the obstacles of its own world.
TEST_F(GoldTest, GoldIsLookedAtEveryFrameAfterComingBackAndOnlyInItsOwnWorld) {
  BootGold();
  // Takes the world as a parameter so that the same piece can also be built in the second engine
  // further down.
  auto piece = [](engine::World& world, engine::Vector2 at) {
    GameObject* g = world.CreateObject("Gold");
    g->SetTag("Gold");
    g->GetTransform().SetPosition({at.x, at.y, 0});
    g->AddComponent<engine::BoxCollider2D>()->size = {0.4f, 0.4f};
    g->AddComponent<game::GoldSelfDestruct>();
    return g;
  };
  GameObject* late = piece(World(), {10, 10});
  GameObject* pooled = piece(World(), {20, 20});
  GameObject* hazard = Box("Hazard", {40, 40}, {0.5f, 0.5f});
  Frames(2);
  ASSERT_TRUE(late->ActiveSelf());

  // Moved without being created again, so a look taken only when an object appears would miss it.
  hazard->GetTransform().SetPosition({10.3f, 10, 0});
  Frames(1);
  EXPECT_FALSE(late->ActiveSelf()) << "an obstacle that arrives later is seen in the next frame";

  pooled->SetActive(false);
  // The piece now covers y 10 to 10.4 and the hazard 9.75 to 10.25, so it comes back already
  // overlapping.
  pooled->GetTransform().SetPosition({10, 10.2f, 0});
  pooled->SetActive(true);
  Frames(2);
  EXPECT_FALSE(pooled->ActiveSelf()) << "a piece switched on again inside an obstacle";

  // No frame of this world runs between placing this overlapping pair and the last step, so the
  // piece must still be active when the other world has finished.
  GameObject* mine = piece(World(), {30, 30});
  Box("Hazard", {30, 30.2f}, {0.5f, 0.5f});
  // The other world runs on to the frame number this one comes to next, so that a look it took at
  // this world's pieces would pass for this world's own.
  const std::uint64_t here = engine::Time::FrameCount();
  {
    testing_support::TestEngine other;
    GameObject* theirs = piece(other.World(), {30, 30});
    other.Frames(2);
    while (engine::Time::FrameCount() < here + 1) other.Frames(1);
    EXPECT_TRUE(theirs->ActiveSelf()) << "another world's obstacle is not in this one";
    EXPECT_TRUE(mine->ActiveSelf()) << "a world that does not run leaves its pieces alone";
  }
  // The first frame of this world since the pair was placed. The piece goes off now, so the other
  // world's frames did not use up this world's look.
  Frames(1);
  EXPECT_FALSE(mine->ActiveSelf());
}

}  // namespace
