#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "game/craft/Ship.h"
#include "game/world/DeActivateAfterTime.h"
#include "game/world/DeathBox.h"
#include "game/world/Drifter.h"
#include "game/world/Hazard.h"
#include "game/world/Oscillator.h"
#include "game/world/Pendulum.h"
#include "game/world/Spinner.h"
#include "game/world/WorldCreator.h"
#include "game/world/WorldTestSupport.h"

namespace {

using engine::GameObject;
using game::Hazard;
using Kind = Hazard::HazardTypes;

constexpr float kHalfView = 5.0f * 720 / 1280;  // the course's half width on the reference screen
constexpr float kCraftWidth = 0.42f;

struct Family {
  const char* list;
  std::vector<const engine::Template*> game::WorldCreator::*templates;
  std::set<Kind> kinds;
  int firstLevel;  // the first level whose hazard list holds the family
};

const Family kFamilies[] = {
    {"wcGates", &game::WorldCreator::wcGates, {Kind::Gate}, 1},
    {"wcSquare", &game::WorldCreator::wcSquare, {Kind::Square}, 1},
    {"wcSpheres", &game::WorldCreator::wcSpheres, {Kind::Circle}, 5},
    {"wcHex", &game::WorldCreator::wcHex, {Kind::Hex}, 10},
    {"wcSquareMaze", &game::WorldCreator::wcSquareMaze, {Kind::SquareMaze}, 10},
    {"wcMissiles", &game::WorldCreator::wcMissiles, {Kind::Missile}, 10},
    {"wcCurves", &game::WorldCreator::wcCurves, {Kind::Curve}, 25},
    {"wcGenericMaze", &game::WorldCreator::wcGenericMaze, {Kind::GenericMaze}, 25},
    {"wcCircleOfDoom", &game::WorldCreator::wcCircleOfDoom, {Kind::CircleOfDoom}, 25},
    {"wcHazardsOfMotion", &game::WorldCreator::wcHazardsOfMotion, {Kind::SwingBall, Kind::OscillatorType}, 25},
    {"wcBarrage", &game::WorldCreator::wcBarrage, {Kind::Barrage}, 45},
    {"wcSpikeMaze", &game::WorldCreator::wcSpikeMaze, {Kind::SpikeMaze}, 45},
    {"wcRect", &game::WorldCreator::wcRect, {Kind::Rect}, 65},
    {"wcBlock", &game::WorldCreator::wcBlock, {Kind::Block}, 65},
};

// The shipped obstacle templates, as the game screen lists them, each copied into a scratch world.
class ObstacleDataTest : public world_testing::WorldTest {
 protected:
  void SetUp() override {
    library_.LoadDirectory(UPDRAFT_DATA_DIR);
    Boot();
    Engine().LoadNow("Game");
    creator_ = game::WorldCreator::Instance.Get();
    ASSERT_NE(creator_, nullptr);
    for (const auto& [name, t] : Engine().Library().Templates())
      for (const engine::DataNode c : t.description.Find("components"))
        if (c.Find("type").String() == "Ship" && c.Contains("moveSpeed"))
          slowest_ = std::min(slowest_, c.Find("moveSpeed").Float());
    ASSERT_LT(slowest_, 1e9f) << "no glider template";
  }

  GameObject* Copy(const engine::Template* t) { return engine::Instantiate(t, {0, 500, 0}); }

  template <class T>
  static std::vector<T*> All(GameObject& root) {
    std::vector<T*> out;
    root.GetComponentsInChildren<T>(out, true);
    return out;
  }

  game::WorldCreator* creator_ = nullptr;
  float slowest_ = std::numeric_limits<float>::max();
};

TEST_F(ObstacleDataTest, EveryFamilyHasSeveralTemplatesMarkedWithItsKind) {
  for (const Family& f : kFamilies) {
    SCOPED_TRACE(f.list);
    const auto& templates = creator_->*f.templates;
    std::map<Kind, int> perKind;
    for (const engine::Template* t : templates) {
      SCOPED_TRACE(t->name);
      GameObject* o = Copy(t);
      EXPECT_EQ(o->Tag(), "Hazard");
      const Hazard* marker = o->GetComponent<Hazard>();
      ASSERT_NE(marker, nullptr) << "the root carries the marker";
      EXPECT_TRUE(f.kinds.count(marker->type)) << Hazard::Name(marker->type);
      ++perKind[marker->type];
    }
    for (Kind k : f.kinds) {
      EXPECT_GE(perKind[k], 2) << Hazard::Name(k);
      EXPECT_LE(perKind[k], 4) << Hazard::Name(k);
    }
  }
}

TEST_F(ObstacleDataTest, CollidersCarryTheTagOfWhatTheyAre) {
  bool someLauncher = false;
  for (const Family& f : kFamilies) {
    for (const engine::Template* t : creator_->*f.templates) {
      SCOPED_TRACE(t->name);
      GameObject* o = Copy(t);
      const auto launchers = All<game::DeathBox>(*o);
      someLauncher = someLauncher || !launchers.empty();
      EXPECT_TRUE(launchers.empty() || f.firstLevel >= 10) << "no death box on levels 1 to 9 (" << f.list << ")";
      for (const game::DeathBox* box : launchers) EXPECT_EQ(box->GetGameObject().Tag(), "DeathBox");
      for (const engine::Collider2D* c : All<engine::Collider2D>(*o)) {
        const GameObject& holder = c->GetGameObject();
        if (holder.GetComponent<game::DeathBox>()) continue;
        if (holder.CompareTag("CrushingWallBeneath")) continue;
        EXPECT_EQ(holder.Tag(), "Hazard") << holder.Name();
      }
      if (f.kinds.count(Kind::Missile)) {
        // The craft reads the marker on the object whose collider it touched.
        EXPECT_NE(o->GetComponent<engine::Collider2D>(), nullptr);
        EXPECT_NE(o->GetComponent<Hazard>(), nullptr);
      }
    }
  }
  EXPECT_TRUE(someLauncher) << "some later obstacles carry a death box";
}

// A crushing wall pushes itself out of whatever it meets. A death box rides down the view through
// its obstacle, so a wall in the box's column would be carried off on top of it; and a wall touching
// a part of its own obstacle would be shoved out of place at once.
TEST_F(ObstacleDataTest, ALedgeStaysClearOfItsDeathBoxColumnAndOfItsOwnObstacle) {
  for (const Family& f : kFamilies) {
    for (const engine::Template* t : creator_->*f.templates) {
      GameObject* o = Copy(t);
      const auto colliders = All<engine::Collider2D>(*o);
      for (const engine::Collider2D* wall : colliders) {
        if (!wall->GetGameObject().CompareTag("CrushingWallBeneath")) continue;
        SCOPED_TRACE(t->name);
        const engine::Bounds w = wall->GetBounds();
        for (const engine::Collider2D* other : colliders) {
          if (other == wall) continue;
          const engine::Bounds b = other->GetBounds();
          const bool apartInX = b.Max().x < w.Min().x || b.Min().x > w.Max().x;
          const bool apartInY = b.Max().y < w.Min().y || b.Min().y > w.Max().y;
          if (other->GetGameObject().GetComponent<game::DeathBox>())
            EXPECT_TRUE(apartInX) << "the death box's column";
          else
            EXPECT_TRUE(apartInX || apartInY) << other->GetGameObject().Name();
        }
      }
    }
  }
}

// A copy is free again only once it has switched itself off; it must not do so while the slowest
// glider is still below it or it is still in view.
TEST_F(ObstacleDataTest, EachCopyOutlivesTheClimbPastItOfTheSlowestGlider) {
  for (const Family& f : kFamilies) {
    for (const engine::Template* t : creator_->*f.templates) {
      SCOPED_TRACE(t->name);
      GameObject* o = Copy(t);
      const auto* timer = o->GetComponent<game::DeActivateAfterTime>();
      ASSERT_NE(timer, nullptr);
      float top = 0;
      for (const engine::Collider2D* c : All<engine::Collider2D>(*o))
        if (!c->GetGameObject().GetComponent<game::DeathBox>()) top = std::max(top, c->GetBounds().Max().y - 500);
      // Placed at most this far above the camera; the camera must climb until the top is below the view.
      const float climb = creator_->ySpawnDistanceFromShipAfterLongItem + top + 5;
      EXPECT_GE(timer->timer * slowest_, climb) << "slowest glider " << slowest_ << " units/s";
    }
  }
}

// Obstacles that hold still leave a lane wider than the craft at every height, inside the view.
TEST_F(ObstacleDataTest, AStillObstacleLeavesALaneAtEveryHeight) {
  for (const Family& f : kFamilies) {
    for (const engine::Template* t : creator_->*f.templates) {
      GameObject* o = Copy(t);
      if (!All<game::Spinner>(*o).empty() || !All<game::Pendulum>(*o).empty() || !All<game::Oscillator>(*o).empty() ||
          !All<game::Drifter>(*o).empty() || f.kinds.count(Kind::Missile))
        continue;
      SCOPED_TRACE(t->name);
      std::vector<engine::Bounds> boxes;
      float bottom = 1e9f, top = -1e9f;
      for (const engine::Collider2D* c : All<engine::Collider2D>(*o)) {
        if (c->GetGameObject().GetComponent<game::DeathBox>()) continue;
        boxes.push_back(c->GetBounds());
        bottom = std::min(bottom, boxes.back().Min().y);
        top = std::max(top, boxes.back().Max().y);
      }
      for (float y = bottom; y <= top; y += 0.05f) {
        std::vector<std::pair<float, float>> spans;
        for (const auto& b : boxes)
          if (b.Max().y >= y - 0.25f && b.Min().y <= y + 0.25f) spans.push_back({b.Min().x, b.Max().x});
        std::sort(spans.begin(), spans.end());
        float widest = 0, from = -kHalfView;
        for (const auto& [lo, hi] : spans) {
          widest = std::max(widest, lo - from);
          from = std::max(from, hi);
        }
        widest = std::max(widest, kHalfView - from);
        EXPECT_GE(widest, kCraftWidth + 0.3f) << "at height " << y - 500;
      }
    }
  }
}

}  // namespace
