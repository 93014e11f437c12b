// The overlap queries: what they find, in which order, and that they see colliders where their
// objects are at the moment of the query.
#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>

#include "PhysicsFixture.h"
#include "engine/runtime/Engine.h"
#include "engine/physics/PhysicsScene.h"

namespace physics_test {
namespace {

using engine::Collider2D;
using engine::Physics2D;

const float kHexApothem = std::sqrt(3.0f) / 2;

class PhysicsQueryTest : public PhysicsFixture {
 protected:
  std::vector<Collider2D*> found_;
};

std::vector<std::string> Names(const std::vector<Collider2D*>& found) {
  std::vector<std::string> names;
  for (const Collider2D* c : found) names.push_back(c->GetGameObject().Name());
  return names;
}

TEST_F(PhysicsQueryTest, QueriesFindExactlyTheShapesTheyOverlap) {
  // A turned square whose bounds reach far beyond its shape, a circle, a hexagon and a bar.
  Make(BoxAt({0, 0}, {2, 2}, 45), nullptr, "Diamond");
  Make(CircleAt({4, 0}, 1), nullptr, "Circle");
  Make(HexagonAt({0, 4}, 1), nullptr, "Hexagon");
  Make(BoxAt({4, 4}, {2, 1}), nullptr, "Bar");

  struct Query {
    const char* name;
    enum { Circle, Box } kind;
    Vector2 where;
    Vector2 size;  // the box's size, or the circle's radius in x
    std::vector<std::string> expected;
  };
  const Query queries[] = {
      {"a box in the diamond's bounding corner misses it", Query::Box, {1.2f, 1.2f}, {0.4f, 0.4f}, {}},
      {"a circle in the diamond's bounding corner misses it", Query::Circle, {1.1f, 1.1f}, {0.3f, 0}, {}},
      {"a box over the diamond's tip", Query::Box, {1.5f, 0}, {0.4f, 0.4f}, {"Diamond"}},
      {"a box touching the bar's edge", Query::Box, {5.5f, 4}, {1, 1}, {"Bar"}},
      {"a box just clear of the bar", Query::Box, {5.501f, 4}, {1, 1}, {}},
      {"a circle touching the circle", Query::Circle, {4, 1.5f}, {0.5f, 0}, {"Circle"}},
      {"a circle between the circle and the bar", Query::Circle, {4, 2.2f}, {0.6f, 0}, {}},
      {"a circle just over the hexagon's flat top", Query::Circle, {0, 4 + kHexApothem + 0.11f}, {0.1f, 0}, {}},
      {"a circle into the hexagon's flat top", Query::Circle, {0, 4 + kHexApothem + 0.09f}, {0.1f, 0}, {"Hexagon"}},
      {"a wide box over everything", Query::Box, {2, 2}, {8, 8}, {"Diamond", "Circle", "Hexagon", "Bar"}},
      {"a zero-size box on the bar", Query::Box, {4, 4}, {0, 0}, {"Bar"}},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.name);
    if (q.kind == Query::Box) {
      Physics2D::OverlapBoxAll(q.where, q.size, found_);
    } else {
      Physics2D::OverlapCircleAll(q.where, q.size.x, found_);
    }
    EXPECT_EQ(Names(found_), q.expected);
  }
}

TEST_F(PhysicsQueryTest, ACollidersQueryFindsTheOthersItOverlapsButNotItself) {
  engine::BoxCollider2D* bar = Box({0, 0}, {4, 1});
  engine::CircleCollider2D* onTop = Circle({1, 0.9f}, 0.5f);
  engine::BoxCollider2D* beside = Box({2.4f, 0}, {1, 1});
  Box({0, 3}, {1, 1});
  Physics2D::OverlapCollider(*bar, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{onTop, beside}));
  Physics2D::OverlapCollider(*onTop, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{bar}));
}

TEST_F(PhysicsQueryTest, ResultsComeInCreationOrderWhateverTheirPlaceOrHistory) {
  // Created in a shuffled order along a line, so that neither place nor tree order matches.
  std::vector<int> slots(40);
  std::iota(slots.begin(), slots.end(), 0);
  std::shuffle(slots.begin(), slots.end(), std::mt19937(5));
  std::vector<Collider2D*> created;
  for (int slot : slots) created.push_back(Box({static_cast<float>(slot) * 1.5f, 0}, {1, 1}));
  // Switched off and on again in reverse, and moved: still reported by creation.
  for (std::size_t i = created.size(); i >= 3; i -= 3) {
    Collider2D* c = created[i - 1];
    c->GetGameObject().SetActive(false);
    c->GetGameObject().SetActive(true);
    Move(*c, {0, 0.2f});
  }
  Physics2D::OverlapBoxAll({30, 0}, {70, 2}, found_);
  EXPECT_EQ(found_, created);
  std::vector<Collider2D*> byQuery;
  Physics2D::OverlapCollider(*Box({30, 0}, {70, 2}), byQuery);
  EXPECT_EQ(byQuery, created);
}

TEST_F(PhysicsQueryTest, OnlyActiveObjectsWithEnabledCollidersAreFound) {
  engine::GameObject* parent = ObjectAt({0, 0});
  engine::BoxCollider2D* child = static_cast<engine::BoxCollider2D*>(Make(BoxAt({0.1f, 0}, {1, 1}), parent, "Child"));
  engine::BoxCollider2D* hidden = Box({0, 0.1f}, {1, 1});
  engine::BoxCollider2D* disabled = Box({0, -0.1f}, {1, 1});
  engine::BoxCollider2D* probe = Box({0, 0}, {0.5f, 0.5f});
  hidden->GetGameObject().SetActive(false);
  disabled->SetEnabled(false);
  parent->SetActive(false);

  Physics2D::OverlapCircleAll({0, 0}, 0.3f, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{probe}));
  Physics2D::OverlapCollider(*probe, found_);
  EXPECT_TRUE(found_.empty());
  for (Collider2D* off : std::vector<Collider2D*>{child, hidden, disabled}) {
    EXPECT_FALSE(off->TakesPart());
    Physics2D::OverlapCollider(*off, found_);
    EXPECT_TRUE(found_.empty()) << "a collider that takes no part finds nothing";
  }

  parent->SetActive(true);
  hidden->GetGameObject().SetActive(true);
  disabled->SetEnabled(true);
  Physics2D::OverlapBoxAll({0, 0}, {0.5f, 0.5f}, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{child, hidden, disabled, probe}));

  engine::Destroy(&hidden->GetGameObject());
  World().DestroyComponent(disabled);
  Physics2D::OverlapBoxAll({0, 0}, {0.5f, 0.5f}, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{child, probe})) << "destroyed colliders go at once";
}

TEST_F(PhysicsQueryTest, AColliderFollowsItsObjectItsParentAndItsOwnFields) {
  engine::GameObject* parent = ObjectAt({10, 0});
  auto* box = static_cast<engine::BoxCollider2D*>(Make(WithOffset(BoxAt({1, 0}, {1, 1}), {0.5f, 0}), parent, "Child"));
  engine::Bounds b = box->GetBounds();
  EXPECT_NEAR(b.center.x, 11.5f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);

  // Turning and scaling the parent carries the child (its offset included) round to (10, 3).
  parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
  parent->GetTransform().SetLocalScale({2, 2, 1});
  b = box->GetBounds();
  EXPECT_NEAR(b.center.x, 10, 1e-4f);
  EXPECT_NEAR(b.center.y, 3, 1e-4f);
  EXPECT_NEAR(b.extents.x, 1, 1e-4f);
  Physics2D::OverlapCircleAll({10, 3}, 0.1f, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{box}));
  Physics2D::OverlapCircleAll({11.5f, 0}, 0.1f, found_);
  EXPECT_TRUE(found_.empty()) << "the old place is empty";

  // Re-parenting keeps the place and the turn, but the new parent's scale (1) halves the box, which
  // now spans (9.5, 2) to (10.5, 3). From then on the new parent's moves carry it.
  engine::GameObject* other = ObjectAt({-5, 0});
  box->GetGameObject().SetParent(other);
  Physics2D::OverlapCircleAll({10, 2.5f}, 0.1f, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{box}));
  other->GetTransform().SetLocalPosition({-4, 0, 0});
  Physics2D::OverlapCircleAll({11, 2.5f}, 0.1f, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{box}));

  // The collider's own fields, changed from code, count at the next query. Its local x runs up the
  // world: 4 long, it spans y 0.5 to 4.5; without the offset, 0 to 4.
  box->size = {4, 1};
  Physics2D::OverlapCircleAll({11, 4.3f}, 0.1f, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{box})) << "size";
  box->offset = {0, 0};
  Physics2D::OverlapCircleAll({11, 4.3f}, 0.1f, found_);
  EXPECT_TRUE(found_.empty()) << "offset";
}

// A physics-step component that moves its object and then queries, as the craft does. In its
// second step it also widens its box to three units.
class MoveThenLook : public engine::Component {
  UPDRAFT_COMPONENT(MoveThenLook)
 public:
  engine::BoxCollider2D* own = nullptr;
  std::vector<std::vector<Collider2D*>> seen;

 protected:
  void FixedUpdate() override {
    GetTransform().Translate({0, 1, 0}, engine::Space::World);
    if (seen.size() == 1) own->size = {3, 1};
    std::vector<Collider2D*> found;
    Physics2D::OverlapCollider(*own, found);
    seen.push_back(found);
  }
};

TEST_F(PhysicsQueryTest, QueriesSeeChangesMadeEarlierInTheSamePhysicsStep) {
  engine::BoxCollider2D* craft = Box({0, 0}, {1, 1});
  auto* mover = craft->GetGameObject().AddComponent<MoveThenLook>();
  mover->own = craft;
  engine::CircleCollider2D* low = Circle({0, 1}, 0.1f);
  engine::CircleCollider2D* wide = Circle({1.3f, 2}, 0.1f);
  // One frame long enough for two physics steps.
  engine_.Frames(1, 2 * engine::Time::FixedDeltaTime());
  ASSERT_EQ(mover->seen.size(), 2u);
  EXPECT_EQ(mover->seen[0], (std::vector<Collider2D*>{low}));
  EXPECT_EQ(mover->seen[1], (std::vector<Collider2D*>{wide}));
}
// Queries skip the colliders when nothing changed since the last one, so a field write that went
// unnoticed would leave the old shape in place. Each change below follows a query that saw the old
// one, with no object moved in between.
TEST_F(PhysicsQueryTest, FieldsChangedInPlaceOrCopiedFromAnotherColliderCount) {
  engine::BoxCollider2D* wide = Box({0, 0}, {4, 1});
  engine::BoxCollider2D* box = Box({10, 0}, {1, 1});
  Physics2D::OverlapCircleAll({11.5f, 0}, 0.1f, found_);
  EXPECT_TRUE(found_.empty());

  box->size = wide->size;  // spans x 8 to 12
  Physics2D::OverlapCircleAll({11.5f, 0}, 0.1f, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{box})) << "copied from another collider";

  box->size.Edit().x = 1;
  Physics2D::OverlapCircleAll({11.5f, 0}, 0.1f, found_);
  EXPECT_TRUE(found_.empty()) << "changed in place";

  engine::Collider2D* hexagon = Make(HexagonAt({20, 0}, 1));
  auto* polygon = static_cast<engine::PolygonCollider2D*>(hexagon);
  Physics2D::OverlapCircleAll({22.5f, 0}, 0.1f, found_);
  EXPECT_TRUE(found_.empty());
  for (Vector2& p : polygon->points.Edit()) p = p * 3;
  Physics2D::OverlapCircleAll({22.5f, 0}, 0.1f, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{hexagon})) << "points moved in place";
  EXPECT_NEAR(hexagon->GetBounds().extents.x, 3, 1e-5f);
}


TEST_F(PhysicsQueryTest, OneLookForManyCollidersTellsWhichOverlapOneThatCounts) {
  // A tall post whose bottom lies far below the small boxes beside its top, a counted box resting
  // on a row of boxes, and a box that takes no part.
  Make(BoxAt({0, 0}, {1, 20}), nullptr, "Hazard");
  Make(BoxAt({5, 0}, {1, 1}), nullptr, "Hazard");
  engine::BoxCollider2D* byTop = Box({0.9f, 9.5f}, {1, 1});
  engine::BoxCollider2D* clear = Box({1.6f, 9.5f}, {1, 1});
  engine::BoxCollider2D* onCounted = Box({5, 0.9f}, {1, 1});
  engine::BoxCollider2D* onPlain = Box({5, 1.8f}, {1, 1});
  auto* counted = static_cast<engine::BoxCollider2D*>(Make(BoxAt({20, 0}, {1, 1}), nullptr, "Hazard"));
  engine::BoxCollider2D* off = Box({20, 0}, {1, 1});
  off->SetEnabled(false);
  auto isHazard = [](const Collider2D& c) { return c.GetGameObject().Name() == "Hazard"; };

  const std::vector<const Collider2D*> lookers = {byTop, clear, onCounted, onPlain, counted, off};
  std::vector<bool> any = {true, true};
  Physics2D::OverlapAny(lookers, isHazard, any);
  EXPECT_EQ(any, (std::vector<bool>{true, false, true, false, false, false}))
      << "beside the post's top, clear of it, on a counted box, on one that does not count, "
         "a counted box alone (not itself), and one that takes no part";

  Move(*clear, {-0.7f, 0});
  Physics2D::OverlapAny(lookers, isHazard, any);
  EXPECT_TRUE(any[1]) << "moved since the last look";
  Physics2D::OverlapAny({}, isHazard, any);
  EXPECT_TRUE(any.empty());
}

TEST_F(PhysicsQueryTest, TheTagIsTheObjectsAtTheTimeOfAsking) {
  engine::BoxCollider2D* box = Box({0, 0}, {1, 1});
  EXPECT_EQ(box->Tag(), "Untagged");
  box->GetGameObject().SetTag("Hazard");
  EXPECT_EQ(box->Tag(), "Hazard");
  EXPECT_TRUE(box->CompareTag("Hazard"));
  EXPECT_FALSE(box->CompareTag("Gold"));
}

TEST_F(PhysicsQueryTest, BoundsAreExactWorldBoxesOfTheShape) {
  struct Case {
    const char* name;
    ShapeSpec shape;
    Vector2 center, extents;
  };
  const ShapeSpec triangle = [] {
    ShapeSpec s;
    s.kind = ShapeSpec::Polygon;
    s.points = {{0, 0}, {2, 0}, {0, 1}};
    s.position = {1, 1};
    s.offset = {1, 0};
    s.scale = {-1, 2};
    return s;
  }();
  const Case cases[] = {
      {"box", BoxAt({1, 2}, {2, 1}), {1, 2}, {1, 0.5f}},
      {"turned box", BoxAt({0, 0}, {2, 2}, 45), {0, 0}, {std::sqrt(2.0f), std::sqrt(2.0f)}},
      {"circle scaled by its larger scale", Scaled(CircleAt({3, 0}, 0.5f), {2, -3}), {3, 0}, {1.5f, 1.5f}},
      // Points (1..3, 0) and (1, 1) after the offset, mirrored in x and doubled in y.
      {"mirrored, offset triangle", triangle, {-1, 2}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::Bounds b = Make(c.shape)->GetBounds();
    EXPECT_NEAR(b.center.x, c.center.x, 1e-5f);
    EXPECT_NEAR(b.center.y, c.center.y, 1e-5f);
    EXPECT_NEAR(b.extents.x, c.extents.x, 1e-5f);
    EXPECT_NEAR(b.extents.y, c.extents.y, 1e-5f);
  }
}

TEST_F(PhysicsQueryTest, APolygonWithoutAreaTakesNoPartUntilItHasOne) {
  engine::Collider2D* hexagon = Make(HexagonAt({2, 0}, 1));
  engine::Transform& t = hexagon->GetTransform();
  t.SetLocalScale({0, 1, 1});  // squashed flat
  Physics2D::OverlapCircleAll({2, 0}, 0.5f, found_);
  EXPECT_TRUE(found_.empty());
  EXPECT_FALSE(hexagon->TakesPart());
  const engine::Bounds flat = hexagon->GetBounds();
  EXPECT_NEAR(flat.center.x, 2, 1e-6f);
  EXPECT_EQ(flat.extents, (Vector2{0, 0}));
  t.SetLocalScale({1, 1, 1});
  Physics2D::OverlapCircleAll({2, 0}, 0.5f, found_);
  EXPECT_EQ(found_, (std::vector<Collider2D*>{hexagon}));

  auto* polygon = static_cast<engine::PolygonCollider2D*>(hexagon);
  polygon->points = {{0, 0}, {1, 1}, {2, 2}};  // in a line
  Physics2D::OverlapCircleAll({2, 0}, 0.5f, found_);
  EXPECT_TRUE(found_.empty());
  std::vector<Vector2>& corners = polygon->points.Edit();
  corners.assign(9, Vector2{0, 0});
  for (int i = 0; i < 9; ++i) corners[i] = {std::cos(i * 0.7f), std::sin(i * 0.7f)};
  Physics2D::OverlapCircleAll({2, 0}, 0.5f, found_);
  EXPECT_TRUE(found_.empty()) << "more corners than a polygon may have";
}

// Colliders switched off leave the query list from anywhere in it, and the ones still in it keep
// following their objects, however often the list was rearranged.
TEST_F(PhysicsQueryTest, CollidersSwitchedOffAndOnInAnyOrderKeepFollowingTheirObjects) {
  std::vector<engine::CircleCollider2D*> circles;
  for (int i = 0; i < 6; ++i) circles.push_back(Circle({static_cast<float>(10 * i), 0}, 1));
  for (int i : {0, 3, 5}) circles[i]->GetGameObject().SetActive(false);
  circles[0]->GetGameObject().SetActive(true);
  for (int i = 0; i < 6; ++i) Move(*circles[i], {0, 5});

  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const bool on = i != 3 && i != 5;
    Physics2D::OverlapCircleAll({static_cast<float>(10 * i), 5}, 0.1f, found_);
    EXPECT_EQ(found_, on ? std::vector<Collider2D*>{circles[i]} : std::vector<Collider2D*>{});
    Physics2D::OverlapCircleAll({static_cast<float>(10 * i), 0}, 0.1f, found_);
    EXPECT_TRUE(found_.empty()) << "the old place is empty";
  }
  EXPECT_EQ(engine::detail::PhysicsScene::Find(&World())->ProxyCount(), 4);
}

// Pooled copies make their results vector ready when they wake and may first look much later, when
// many more colliders are about: that look does not move the vector's buffer.
TEST_F(PhysicsQueryTest, AResultsVectorMadeReadyKeepsItsBufferAsCollidersGather) {
  std::vector<Collider2D*> ready;
  Physics2D::ReserveResults(ready);
  const Collider2D* const* buffer = ready.data();
  for (int i = 0; i < 100; ++i) Circle({0, 0}, 1);
  Physics2D::OverlapCircleAll({0, 0}, 0.5f, ready);
  EXPECT_EQ(ready.size(), 100u);
  EXPECT_EQ(ready.data(), buffer);
}

TEST_F(PhysicsQueryTest, EachEngineSeesOnlyItsOwnCollidersAndLeavesNothingBehind) {
  Box({0, 0}, {1, 1});
  const std::size_t scenesBefore = engine::detail::PhysicsScene::SceneCount();
  {
    // A second engine made while this one lives becomes the current one.
    testing_support::TestEngine second;
    Physics2D::OverlapCircleAll({0, 0}, 1, found_);
    EXPECT_TRUE(found_.empty());
    auto* mine = second.World().CreateObject("Mine")->AddComponent<engine::CircleCollider2D>();
    Physics2D::OverlapCircleAll({0, 0}, 1, found_);
    EXPECT_EQ(found_, (std::vector<Collider2D*>{mine}));
    EXPECT_EQ(engine::detail::PhysicsScene::Find(&second.World())->ProxyCount(), 1);
  }
  EXPECT_EQ(engine::detail::PhysicsScene::SceneCount(), scenesBefore) << "the second engine's scene went with it";
  Physics2D::OverlapCircleAll({0, 0}, 1, found_);
  EXPECT_EQ(found_.size(), 1u);
  EXPECT_EQ(engine::detail::PhysicsScene::Find(&World())->ProxyCount(), 1);
}

// The queries look only at colliders near the query's height and re-sync only what moved: whatever
// the colliders do (moved on their own or by a parent, switched off and on, destroyed, made tall,
// moved in great numbers between two queries, far up the course where floats are coarse), a query
// finds exactly the colliders a test against every one of them finds, in creation order.
TEST_F(PhysicsQueryTest, QueriesFindWhatATestOfEveryColliderFindsWhateverTheCollidersDo) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0, 1);
  struct Case {
    const char* name;
    float base;  // the height of the course's bottom
  } cases[] = {{"near the origin", 0}, {"far up the course", 50000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine engine;
    auto place = [&](engine::GameObject* o) {
      o->GetTransform().SetLocalPosition({unit(random) * 6 - 3, c.base + unit(random) * 60, 0});
    };
    std::vector<engine::GameObject*> parents;
    std::vector<engine::Collider2D*> colliders;
    for (int i = 0; i < 6; ++i) {
      parents.push_back(engine.World().CreateObject("Parent"));
      place(parents.back());
    }
    for (int i = 0; i < 90; ++i) {
      engine::GameObject* o = engine.World().CreateObject("Collider", i % 3 == 0 ? parents[static_cast<std::size_t>(i % 6)] : nullptr);
      o->GetTransform().SetLocalPosition({unit(random) * 6 - 3, c.base + unit(random) * 60, 0});
      o->GetTransform().SetLocalEulerAngles({0, 0, unit(random) * 90});
      if (i % 2 == 0) {
        o->AddComponent<engine::BoxCollider2D>()->size = {0.2f + unit(random), 0.2f + unit(random)};
      } else {
        o->AddComponent<engine::CircleCollider2D>()->radius = 0.1f + 0.5f * unit(random);
      }
      colliders.push_back(o->GetComponent<engine::Collider2D>());
    }
    engine::BoxCollider2D* probe = engine.World().CreateObject("Probe")->AddComponent<engine::BoxCollider2D>();
    probe->size = {2, 1.5f};
    std::vector<engine::Transform*> crowd;  // transforms without colliders, moved in bulk
    for (std::size_t i = 0; i < engine::Transform::kMaxChanged + 100; ++i) crowd.push_back(&engine.World().CreateObject("Crowd")->GetTransform());

    std::vector<Collider2D*> want;
    for (int round = 0; round < 200; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      // A handful of changes of every kind.
      for (int k = 0; k < 5; ++k) {
        engine::Collider2D* some = colliders[static_cast<std::size_t>(random() % colliders.size())];
        switch (random() % 6) {
          case 0:
            place(&some->GetGameObject());
            break;
          case 1:
            place(parents[static_cast<std::size_t>(random() % parents.size())]);
            break;
          case 2:
            some->GetGameObject().SetActive(!some->GetGameObject().ActiveSelf());
            break;
          case 3:
            if (auto* box = dynamic_cast<engine::BoxCollider2D*>(some)) box->size = {0.2f + unit(random), 0.2f + 8 * unit(random)};
            break;
          case 4:
            some->GetTransform().SetLocalEulerAngles({0, 0, unit(random) * 180});
            break;
          default:
            some->GetGameObject().SetParent(parents[static_cast<std::size_t>(random() % parents.size())]);
            break;
        }
      }
      if (round % 50 == 7)
        for (engine::Transform* t : crowd) t->SetLocalPosition({0, unit(random), 0});
      if (round % 40 == 20) {
        engine::Collider2D* gone = colliders.back();
        colliders.pop_back();
        engine::Destroy(&gone->GetGameObject());
        engine.Frames(1);
      }
      place(&probe->GetGameObject());
      want.clear();
      for (engine::Collider2D* other : colliders)
        if (Physics2D::IsTouching(*probe, *other)) want.push_back(other);
      Physics2D::OverlapCollider(*probe, found_);
      EXPECT_EQ(found_, want);
      const engine::Vector3 at = probe->GetTransform().Position();
      std::vector<Collider2D*> byBox;
      Physics2D::OverlapBoxAll({at.x, at.y}, probe->size, byBox);
      want.insert(std::lower_bound(want.begin(), want.end(), probe,
                                   [](const Collider2D* a, const Collider2D* b) { return a->CreationOrder() < b->CreationOrder(); }),
                  probe);
      EXPECT_EQ(byBox, want) << "the same box as a query of its own finds the probe too";

      // One look for many colliders, counting the circles only, agrees with a test of every pair.
      std::vector<const Collider2D*> lookers = {probe};
      for (std::size_t i = static_cast<std::size_t>(round) % 5; i < colliders.size(); i += 5) lookers.push_back(colliders[i]);
      auto isCircle = [](const Collider2D& other) { return dynamic_cast<const engine::CircleCollider2D*>(&other) != nullptr; };
      std::vector<bool> any;
      Physics2D::OverlapAny(lookers, isCircle, any);
      ASSERT_EQ(any.size(), lookers.size());
      for (std::size_t i = 0; i < lookers.size(); ++i) {
        bool touched = false;
        for (const engine::Collider2D* other : colliders)
          touched = touched || (other != lookers[i] && isCircle(*other) && Physics2D::IsTouching(*lookers[i], *other));
        EXPECT_EQ(any[i], touched) << "looker " << i;
      }
    }
  }
}

// Colliders that only sway or turn a little keep their place in the scene and wait to be looked at
// until a query comes near them. Each case changes colliders in one way between rounds of queries;
// the queries come first, in a different order each round (so each kind of query is sometimes the
// first to see the changes), and only then does a test of every collider, which brings each one up
// to date on its own, say what they should have found. The colliders crowd round the probes, so
// small moves take them in and out of reach.
TEST_F(PhysicsQueryTest, QueriesSeeCollidersThatSwayedOrTurnedBeforeAnythingElseLooksAtThem) {
  enum class Kind { Sway, Turn, SwayAndTurn, Scale, SwitchOffAndOn, Destroy, Leap, SwayParents };
  struct Case {
    const char* name;
    Kind kind;
    float base;  // the height of the crowd's centre
  } cases[] = {
      {"swayed", Kind::Sway, 0},
      {"swayed far up the course", Kind::Sway, 50000},
      {"turned in place", Kind::Turn, 0},
      {"swayed and turned", Kind::SwayAndTurn, 0},
      {"swayed and turned far up the course", Kind::SwayAndTurn, 50000},
      {"scaled", Kind::Scale, 0},
      {"switched off and on", Kind::SwitchOffAndOn, 0},
      {"destroyed", Kind::Destroy, 0},
      {"sent far off and back", Kind::Leap, 0},
      {"carried by a swaying parent", Kind::SwayParents, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(0, 1);
    auto within = [&](float half) { return (2 * unit(random) - 1) * half; };
    testing_support::TestEngine engine;
    auto at = [&](engine::GameObject* o, float x, float y) { o->GetTransform().SetLocalPosition({x, c.base + y, 0}); };
    // A random place within `half` of the crowd's centre each way (x drawn first, on every compiler).
    auto somewhere = [&](engine::GameObject* o, float half) {
      const float x = within(half);
      at(o, x, within(half));
    };

    std::vector<engine::GameObject*> parents;
    for (int i = 0; i < 3; ++i) {
      parents.push_back(engine.World().CreateObject("Parent"));
      somewhere(parents.back(), 2);
    }
    std::vector<engine::Collider2D*> colliders;
    for (int i = 0; i < 60; ++i) {
      const bool child = c.kind == Kind::SwayParents && i % 2 == 0;
      engine::GameObject* o = engine.World().CreateObject("Collider", child ? parents[static_cast<std::size_t>(i % 3)] : nullptr);
      if (child) {
        o->GetTransform().SetLocalPosition({within(2), within(2), 0});
      } else {
        somewhere(o, 4);
      }
      o->GetTransform().SetLocalEulerAngles({0, 0, unit(random) * 90});
      engine::Collider2D* made = nullptr;
      switch (i % 3) {
        case 0:
          made = o->AddComponent<engine::BoxCollider2D>();
          static_cast<engine::BoxCollider2D*>(made)->size = {0.2f + unit(random), 0.2f + unit(random)};
          break;
        case 1:
          made = o->AddComponent<engine::CircleCollider2D>();
          static_cast<engine::CircleCollider2D*>(made)->radius = 0.1f + 0.4f * unit(random);
          break;
        default: {
          auto* polygon = o->AddComponent<engine::PolygonCollider2D>();
          polygon->points = HexagonAt({}, 0.3f + 0.3f * unit(random)).points;
          made = polygon;
          break;
        }
      }
      made->offset = {within(0.5f), within(0.5f)};  // off the object's origin, so turning moves it
      colliders.push_back(made);
    }
    engine::BoxCollider2D* probe = engine.World().CreateObject("Probe")->AddComponent<engine::BoxCollider2D>();
    probe->size = {2, 1.5f};
    at(&probe->GetGameObject(), 0, 0);
    engine::CircleCollider2D* lens = engine.World().CreateObject("Lens")->AddComponent<engine::CircleCollider2D>();
    lens->radius = 1.2f;
    at(&lens->GetGameObject(), 1, 1);
    std::vector<engine::GameObject*> sentOff;

    std::vector<Collider2D*> byProbe, byBox, byCircle;
    std::vector<bool> any;
    for (int round = 0; round < 120; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      for (engine::Collider2D* some : colliders) {
        if (random() % 3 != 0) continue;
        engine::Transform& t = some->GetTransform();
        switch (c.kind) {
          case Kind::Sway:
            t.Translate({within(0.3f), within(0.3f), 0}, engine::Space::World);
            break;
          case Kind::Turn:
            t.Rotate({0, 0, within(25)});
            break;
          case Kind::SwayAndTurn:
            t.Translate({within(0.3f), within(0.3f), 0}, engine::Space::World);
            t.Rotate({0, 0, within(25)});
            break;
          case Kind::Scale:
            t.SetLocalScale({0.5f + unit(random), 0.5f + unit(random), 1});
            break;
          case Kind::SwitchOffAndOn:
            t.Translate({within(0.3f), within(0.3f), 0}, engine::Space::World);
            some->GetGameObject().SetActive(!some->GetGameObject().ActiveSelf());
            break;
          case Kind::Destroy:
          case Kind::SwayParents:
            t.Translate({within(0.3f), within(0.3f), 0}, engine::Space::World);
            break;
          case Kind::Leap:
            if (random() % 4 == 0) {
              t.Translate({0, 200, 0}, engine::Space::World);
              sentOff.push_back(&some->GetGameObject());
            }
            break;
        }
      }
      if (c.kind == Kind::SwayParents)
        for (engine::GameObject* p : parents) p->GetTransform().Translate({within(0.3f), within(0.3f), 0}, engine::Space::World);
      if (c.kind == Kind::Leap && round % 3 == 2) {
        for (engine::GameObject* o : sentOff) o->GetTransform().Translate({0, -200, 0}, engine::Space::World);
        sentOff.clear();
      }
      if (c.kind == Kind::Destroy && round % 10 == 5 && colliders.size() > 10) {
        const auto k = static_cast<std::size_t>(random() % colliders.size());
        engine::Destroy(&colliders[k]->GetGameObject());
        colliders.erase(colliders.begin() + static_cast<std::ptrdiff_t>(k));
        engine.Frames(1);
      }
      probe->GetTransform().Translate({within(0.2f), within(0.2f), 0}, engine::Space::World);

      const engine::Vector3 p = probe->GetTransform().Position(), l = lens->GetTransform().Position();
      std::vector<std::function<void()>> queries = {
          [&] { Physics2D::OverlapCollider(*probe, byProbe); },
          [&] { Physics2D::OverlapBoxAll({p.x, p.y}, probe->size, byBox); },
          [&] { Physics2D::OverlapCircleAll({l.x, l.y}, lens->radius, byCircle); },
          [&] {
            std::vector<const Collider2D*> lookers(colliders.begin(), colliders.end());
            Physics2D::OverlapAny(lookers, [](const Collider2D&) { return true; }, any);
          },
      };
      std::rotate(queries.begin(), queries.begin() + round % 4, queries.end());
      for (const auto& query : queries) query();

      // Everyone in creation order: the crowd, then the probe, then the lens.
      std::vector<Collider2D*> everyone(colliders.begin(), colliders.end());
      everyone.push_back(probe);
      everyone.push_back(lens);
      auto touching = [&](const Collider2D& a, bool withItself) {
        std::vector<Collider2D*> out;
        for (engine::Collider2D* other : everyone)
          if (other == &a ? withItself : Physics2D::IsTouching(a, *other)) out.push_back(other);
        return out;
      };
      EXPECT_EQ(byProbe, touching(*probe, false));
      EXPECT_EQ(byBox, touching(*probe, true)) << "the probe's own box is found as well";
      EXPECT_EQ(byCircle, touching(*lens, true)) << "the lens's own circle is found as well";
      ASSERT_EQ(any.size(), colliders.size());
      for (std::size_t i = 0; i < colliders.size(); ++i) {
        const bool touched = !touching(*colliders[i], false).empty();
        EXPECT_EQ(any[i], touched) << "collider " << i;
      }
    }
  }
}

}  // namespace
}  // namespace physics_test
