// The physics components as designers write them in data, and the velocity-driven body.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/DataError.h"
#include "support/TestEngine.h"

namespace {

using engine::Collider2D;
using engine::Physics2D;
using nlohmann::json;

class PhysicsComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::RegisterEngineComponents(); }

  // Wraps a list of objects as the single screen "Game", the name the tests then pass to LoadNow.
  static engine::DataLibrary ScreenOf(json objects) {
    engine::DataLibrary library;
    library.AddScreen("Game", {{"objects", std::move(objects)}});
    return library;
  }
};

TEST_F(PhysicsComponentsTest, CollidersAndBodiesTakeTheirFieldsFromData) {
  // json::array is spelt out because nlohmann turns a brace list into an object when every element
  // is a pair that starts with a string.
  testing_support::TestEngine e(ScreenOf(json::array({
      {{"name", "Gate"},
       {"tag", "Hazard"},
       {"position", {0, 10, 0}},
       {"components", {{{"type", "BoxCollider2D"}, {"size", {4, 0.5}}, {"offset", {1, 0}}}}}},
      {{"name", "Gold"},
       {"tag", "Gold"},
       {"position", {5, 0, 0}},
       {"components", {{{"type", "CircleCollider2D"}, {"radius", 0.3}}}}},
      {{"name", "Hexagon"},
       {"position", {-5, 0, 0}},
       {"active", false},
       {"components",
        {{{"type", "PolygonCollider2D"},
          {"points", {{1, 0}, {0.5, 0.87}, {-0.5, 0.87}, {-1, 0}, {-0.5, -0.87}, {0.5, -0.87}}}}}}},
      {{"name", "Craft"}, {"components", {{{"type", "Rigidbody2D"}, {"velocity", {0, 5}}}}}},
  })));
  e->LoadNow("Game");
  // Roots are taken by index in the order the data lists them: 0 is the gate, 2 the hexagon and 3
  // the craft.
  engine::GameObject* gate = e.World().Roots()[0];
  // The offset moves the centre from (0, 10) to (1, 10), and extents are half sizes, so 4 by 0.5
  // becomes 2 by 0.25.
  const engine::Bounds b = gate->GetComponent<Collider2D>()->GetBounds();
  EXPECT_NEAR(b.center.x, 1, 1e-6f);
  EXPECT_NEAR(b.center.y, 10, 1e-6f);
  EXPECT_NEAR(b.extents.x, 2, 1e-6f);
  EXPECT_NEAR(b.extents.y, 0.25f, 1e-6f);
  std::vector<Collider2D*> found;
  // The probe reaches down to y 0.25, inside the gold's radius of 0.3, and no other collider is
  // near.
  Physics2D::OverlapCircleAll({5, 0.35f}, 0.1f, found);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0]->CompareTag("Gold"));

  // Switched off in data, the hexagon is found once it is switched on.
  engine::GameObject* hexagon = e.World().Roots()[2];
  // The query replaces what the vector held: the gold from the previous one has to be gone. The
  // probe's centre at y 0.8 lies just under the hexagon's flat top at 0.87.
  Physics2D::OverlapCircleAll({-5, 0.8f}, 0.1f, found);
  EXPECT_TRUE(found.empty());
  hexagon->SetActive(true);
  Physics2D::OverlapCircleAll({-5, 0.8f}, 0.1f, found);
  EXPECT_EQ(found, (std::vector<Collider2D*>{hexagon->GetComponent<Collider2D>()}));

  // No frame has run since loading, so the velocity is exactly the one in the data.
  EXPECT_EQ(e.World().Roots()[3]->GetComponent<engine::Rigidbody2D>()->velocity, (engine::Vector2{0, 5}));
}

TEST_F(PhysicsComponentsTest, MistakesInColliderDataAreReportedByField) {
  struct Case {
    const char* name;
    json component;
    const char* field;
  };
  // Polygons are refused for too few or too many points, for having no area and for not being
  // convex. In the dented outline (0.5, 0.5) falls inside the line from (2, 0) to (0, 2).
  const Case cases[] = {
      {"two points", {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1, 0}}}}, "points"},
      {"nine points",
       {{"type", "PolygonCollider2D"},
        {"points", {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, -0.5}}}},
       "points"},
      {"points in a line", {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1, 1}, {2, 2}}}}, "points"},
      {"a dented outline", {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {2, 0}, {0.5, 0.5}, {0, 2}}}}, "points"},
      {"a point that is not [x, y]",
       {{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1, 0}, {"up", 1}}}},
       "points"},
      {"a negative size", {{"type", "BoxCollider2D"}, {"size", {1, -1}}}, "size"},
      {"a negative radius", {{"type", "CircleCollider2D"}, {"radius", -0.5}}, "radius"},
      {"a misspelt field", {{"type", "CircleCollider2D"}, {"radious", 0.5}}, "radious"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine e(
        ScreenOf(json::array({{{"name", "Shape"}, {"components", json::array({c.component})}}})));
    // The engine is built before the try block, so the error has to come from loading the screen.
    // One thrown while the library is put together would escape and fail the test.
    try {
      e->LoadNow("Game");
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& error) {
      // The quotes are part of the search, so the message must name the field itself and not
      // merely use the word.
      EXPECT_NE(std::string(error.what()).find("'" + std::string(c.field) + "'"), std::string::npos) << error.what();
    }
  }
}

TEST_F(PhysicsComponentsTest, ABodyMovesItsObjectInWorldSpaceEachPhysicsStep) {
  testing_support::TestEngine e;
  // Under a turned parent the body still moves along the world's axes.
  engine::GameObject* parent = e.World().CreateObject("Parent");
  // Were the velocity (1, 2) applied in the parent's axes, the quarter turn would carry the craft
  // to (-2, 1) instead.
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  engine::GameObject* o = e.World().CreateObject("Craft", parent);
  // A depth other than 0 shows that the body moves x and y and leaves z alone.
  o->GetTransform().SetPosition({0, 0, 2});
  auto* body = o->AddComponent<engine::Rigidbody2D>();
  body->velocity = {1, 2};
  e.Frames(60);  // one second: 50 steps of 0.02 s
  engine::Vector3 p = o->GetTransform().Position();
  EXPECT_NEAR(p.x, 1, 1e-4f);
  EXPECT_NEAR(p.y, 2, 1e-4f);
  EXPECT_NEAR(p.z, 2, 1e-6f);

  // Paused, no physics step runs and the body stays put.
  engine::Time::SetTimeScale(0);
  e.Frames(30);
  // Compared exactly, without a tolerance, because nothing may have moved the object at all.
  EXPECT_EQ(o->GetTransform().Position(), p);
}

}  // namespace
