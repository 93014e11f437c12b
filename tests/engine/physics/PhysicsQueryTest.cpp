#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "support/TestEngine.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::Physics2D;
using engine::PolygonCollider2D;
using engine::Vector2;

class PhysicsQueryTest : public ::testing::Test {
 public:
  engine::GameObject* At(Vector2 p, float angle = 0) {
    engine::GameObject* o = engine_.World().CreateObject("O");
    o->GetTransform().SetPosition({p.x, p.y, 0});
    o->GetTransform().SetLocalEulerAngles({0, 0, angle});
    return o;
  }
  BoxCollider2D* Box(Vector2 p, Vector2 size, float angle = 0) {
    auto* b = At(p, angle)->AddComponent<BoxCollider2D>();
    b->size = size;
    return b;
  }
  CircleCollider2D* Circle(Vector2 p, float r) {
    auto* c = At(p)->AddComponent<CircleCollider2D>();
    c->radius = r;
    return c;
  }
  // A regular hexagon with corners at distance `r` and flat top and bottom.
  PolygonCollider2D* Hexagon(Vector2 p, float r, float angle = 0) {
    auto* h = At(p, angle)->AddComponent<PolygonCollider2D>();
    for (int i = 0; i < 6; ++i) {
      const float a = static_cast<float>(i) * 3.14159265f / 3;
      h->points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return h;
  }
  void Move(Collider2D* c, Vector2 by) {
    auto& t = c->GetTransform();
    t.SetPosition(t.Position() + engine::Vector3{by.x, by.y, 0});
  }

  testing_support::TestEngine engine_;
};

TEST_F(PhysicsQueryTest, SeparationOfOverlappingPairsHasExactDepthAndNormal) {
  struct Case {
    const char* name;
    std::function<std::pair<Collider2D*, Collider2D*>(PhysicsQueryTest&)> make;
    float depth;
    Vector2 normal;
  };
  const float apothem = std::sqrt(3.0f) / 2;
  const Case cases[] = {
      {"box-box", [](auto& t) { return std::pair<Collider2D*, Collider2D*>{t.Box({0, 0}, {2, 2}), t.Box({1.5f, 0}, {2, 2})}; }, -0.5f, {1, 0}},
      {"box-box vertical", [](auto& t) { return std::pair<Collider2D*, Collider2D*>{t.Box({0, 0}, {2, 1}), t.Box({0.2f, -0.8f}, {1, 1})}; }, -0.2f, {0, -1}},
      {"rotated box-box", [](auto& t) { return std::pair<Collider2D*, Collider2D*>{t.Box({0, 0}, {2, 2}, 45), t.Box({2, 0}, {2, 2})}; }, 1 - std::sqrt(2.0f), {1, 0}},
      {"box-circle", [](auto& t) { return std::pair<Collider2D*, Collider2D*>{t.Box({0, 0}, {2, 2}), t.Circle({1.25f, 0}, 0.5f)}; }, -0.25f, {1, 0}},
      {"circle-box", [](auto& t) { return std::pair<Collider2D*, Collider2D*>{t.Circle({1.25f, 0}, 0.5f), t.Box({0, 0}, {2, 2})}; }, -0.25f, {-1, 0}},
      {"circle-circle", [](auto& t) { return std::pair<Collider2D*, Collider2D*>{t.Circle({0, 0}, 1), t.Circle({0, 1.5f}, 1)}; }, -0.5f, {0, 1}},
      {"hexagon-circle", [](auto& t) { return std::pair<Collider2D*, Collider2D*>{t.Hexagon({0, 0}, 1), t.Circle({0, 1.2f}, 0.5f)}; }, 0.7f - apothem, {0, 1}},
  };
  for (const Case& c : cases) {
    auto [a, b] = c.make(*this);
    const auto d = Physics2D::Distance(*a, *b);
    EXPECT_TRUE(d.isValid) << c.name;
    EXPECT_TRUE(d.isOverlapped) << c.name;
    EXPECT_NEAR(d.distance, c.depth, 1e-5f) << c.name;
    EXPECT_NEAR(d.normal.x, c.normal.x, 1e-5f) << c.name;
    EXPECT_NEAR(d.normal.y, c.normal.y, 1e-5f) << c.name;
    const Vector2 move = d.pointA - d.pointB;
    EXPECT_NEAR(move.Magnitude(), -c.depth, 2e-4f) << c.name;
    Move(b, move);
    EXPECT_FALSE(Physics2D::IsTouching(*a, *b)) << c.name << ": the move ends the overlap";
    engine::Destroy(&a->GetGameObject());
    engine::Destroy(&b->GetGameObject());
  }
}

TEST_F(PhysicsQueryTest, TouchingAndJustApartShapes) {
  BoxCollider2D* a = Box({0, 0}, {2, 2});
  BoxCollider2D* apart = Box({2.01f, 0}, {2, 2});
  const auto d = Physics2D::Distance(*a, *apart);
  EXPECT_FALSE(d.isOverlapped);
  EXPECT_NEAR(d.distance, 0.01f, 1e-5f);
  EXPECT_NEAR(d.normal.x, 1, 1e-5f);
  EXPECT_FALSE(Physics2D::IsTouching(*a, *apart));

  CircleCollider2D* near = Circle({0, 1.5f}, 0.49f);
  EXPECT_NEAR(Physics2D::Distance(*a, *near).distance, 0.01f, 1e-5f);

  BoxCollider2D* touching = Box({0, 2}, {2, 2});
  const auto t = Physics2D::Distance(*a, *touching);
  EXPECT_NEAR(t.distance, 0, 1e-5f);
}

TEST_F(PhysicsQueryTest, EveryMoveOutOfAnOverlapEndsItAndGoesNoFurtherThanNeeded) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coord(-1.2f, 1.2f), size(0.3f, 2.0f), angle(0, 180);
  int checked = 0;
  for (int i = 0; i < 600; ++i) {
    auto make = [&](int kind, Vector2 p) -> Collider2D* {
      if (kind == 0) return Box(p, {size(random), size(random)}, angle(random));
      if (kind == 1) return Circle(p, size(random) / 2);
      return Hexagon(p, size(random) / 2, angle(random));
    };
    Collider2D* a = make(static_cast<int>(random() % 3), {0, 0});
    Collider2D* b = make(static_cast<int>(random() % 3), {coord(random), coord(random)});
    const auto d = Physics2D::Distance(*a, *b);
    if (d.isOverlapped && d.distance < -0.01f) {
      ++checked;
      const Vector2 move = d.pointA - d.pointB;
      Move(b, move * 0.97f);
      EXPECT_TRUE(Physics2D::IsTouching(*a, *b)) << "pair " << i << ": a shorter move still overlaps";
      Move(b, move * 0.03f);
      EXPECT_FALSE(Physics2D::IsTouching(*a, *b)) << "pair " << i << ": the full move ends the overlap";
    }
    engine::Destroy(&a->GetGameObject());
    engine::Destroy(&b->GetGameObject());
    engine_.Frames(1);
  }
  EXPECT_GT(checked, 200);
}

TEST_F(PhysicsQueryTest, QueriesFindOnlyCollidersThatTakePartInCreationOrder) {
  BoxCollider2D* first = Box({0, 0}, {1, 1});
  CircleCollider2D* second = Circle({0.3f, 0}, 0.5f);
  BoxCollider2D* hidden = Box({0, 0.2f}, {1, 1});
  BoxCollider2D* disabled = Box({0, -0.2f}, {1, 1});
  BoxCollider2D* far = Box({5, 5}, {1, 1});
  hidden->GetGameObject().SetActive(false);
  disabled->SetEnabled(false);
  std::vector<Collider2D*> found;
  Physics2D::OverlapBoxAll({0, 0}, {0.5f, 0.5f}, found);
  EXPECT_EQ(found, (std::vector<Collider2D*>{first, second}));
  Physics2D::OverlapCircleAll({5, 5.6f}, 0.2f, found);
  EXPECT_EQ(found, (std::vector<Collider2D*>{far}));
  Physics2D::OverlapCollider(*first, found);
  EXPECT_EQ(found, (std::vector<Collider2D*>{second})) << "a collider does not find itself";
  hidden->GetGameObject().SetActive(true);
  Physics2D::OverlapBoxAll({0, 0}, {0.5f, 0.5f}, found);
  EXPECT_EQ(found, (std::vector<Collider2D*>{first, second, hidden}));
  engine::Destroy(&first->GetGameObject());
  Physics2D::OverlapBoxAll({0, 0}, {0.5f, 0.5f}, found);
  EXPECT_EQ(found, (std::vector<Collider2D*>{second, hidden}));
}

TEST_F(PhysicsQueryTest, ACollidersFollowsItsObjectItsParentAndScale) {
  engine::GameObject* parent = At({10, 0});
  engine::GameObject* child = engine_.World().CreateObject("Child", parent);
  child->GetTransform().SetLocalPosition({1, 0, 0});
  auto* box = child->AddComponent<BoxCollider2D>();
  box->size = {1, 1};
  box->offset = {0.5f, 0};
  auto b = box->GetBounds();
  EXPECT_NEAR(b.center.x, 11.5f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent->GetTransform().SetLocalScale({2, 2, 1});
  b = box->GetBounds();
  EXPECT_NEAR(b.center.x, 10, 1e-4f);
  EXPECT_NEAR(b.center.y, 3, 1e-4f);
  EXPECT_NEAR(b.extents.x, 1, 1e-4f);
  std::vector<Collider2D*> found;
  Physics2D::OverlapCircleAll({10, 3}, 0.1f, found);
  EXPECT_EQ(found.size(), 1u);
  Physics2D::OverlapCircleAll({11.5f, 0}, 0.1f, found);
  EXPECT_TRUE(found.empty()) << "the old place is empty";
}

TEST_F(PhysicsQueryTest, ABodyMovesItsObjectEachPhysicsStep) {
  engine::GameObject* o = At({0, 0});
  auto* body = o->AddComponent<engine::Rigidbody2D>();
  body->velocity = {1, 2};
  engine_.Frames(60);  // one second: 50 steps of 0.02 s
  EXPECT_NEAR(o->GetTransform().Position().x, 1, 1e-4f);
  EXPECT_NEAR(o->GetTransform().Position().y, 2, 1e-4f);
}

}  // namespace
