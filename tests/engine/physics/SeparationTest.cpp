// The minimum separation of two colliders: exact numbers for the shapes the game uses, and, over
// many random pairs, that the move it gives ends an overlap and is the shortest one that does.
#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Physics2D;

const float kSqrt2 = std::sqrt(2.0f);
const float kSqrt3 = std::sqrt(3.0f);

// One row of the table: two shapes and what Distance(a, b) should report for them. The normal
// points from a towards b, so the order of the shapes matters: the box and circle that give {1, 0}
// one way round give {-1, 0} when swapped.
struct SeparationCase {
  const char* name;
  ShapeSpec a, b;
  bool overlapped;
  // Two boxes 2 wide with centres 1.5 apart reach 1 + 1 = 2 towards each other, so they overlap by
  // 0.5 and the row says -0.5.
  float distance;  // minus the depth for overlaps
  Vector2 normal;
  // Left empty where a whole stretch of side is equally close, as with two boxes face to face: any
  // point along it would be a right answer.
  std::optional<Vector2> pointA{};  // checked where the shapes make it unique
  std::optional<Vector2> pointB{};
};

class SeparationTest : public PhysicsFixture {};

// The expected numbers follow from where the facing sides lie. A 2 by 2 box turned by 45 degrees
// has its right corner at √2, and the other box starts at 1, hence 1 - √2. A hexagon of radius 1
// has its flat top at √3/2 and the circle's bottom is at 0.7. The scaled circle takes the larger
// factor, radius 0.5 * 3 = 1.5, so its bottom is at 0.5, under the box top at 1. Shapes that just
// touch count as overlapped with distance 0.
TEST_F(SeparationTest, ExactSeparationOfTypicalPairs) {
  // clang-format off
  const SeparationCase cases[] = {
      {"box-box side by side", BoxAt({0, 0}, {2, 2}), BoxAt({1.5f, 0}, {2, 2}), true, -0.5f, {1, 0}},
      {"box under a wide box", BoxAt({0, 0}, {2, 1}), BoxAt({0.2f, -0.8f}, {1, 1}), true, -0.2f, {0, -1}},
      {"turned box against a box", BoxAt({0, 0}, {2, 2}, 45), BoxAt({2, 0}, {2, 2}), true, 1 - kSqrt2, {1, 0}},
      {"diamond resting into a bar", BoxAt({0, 0}, {4, 1}), BoxAt({0, 1}, {1, 1}, 45), true, 0.5f - kSqrt2 / 2, {0, 1},
       {}, Vector2{0, 1 - kSqrt2 / 2}},
      {"circle into a box side", BoxAt({0, 0}, {2, 2}), CircleAt({1.25f, 0}, 0.5f), true, -0.25f, {1, 0},
       {}, Vector2{0.75f, 0}},
      {"box into a circle", CircleAt({1.25f, 0}, 0.5f), BoxAt({0, 0}, {2, 2}), true, -0.25f, {-1, 0},
       {}, Vector2{1, 0}},
      {"circle with its centre inside a box", BoxAt({0, 0}, {2, 2}), CircleAt({0.6f, 0.1f}, 0.25f), true, -0.65f, {1, 0}},
      {"circle-circle", CircleAt({0, 0}, 1), CircleAt({0, 1.5f}, 1), true, -0.5f, {0, 1},
       {}, Vector2{0, 0.5f}},
      {"concentric circles leave upwards", CircleAt({3, 3}, 1), CircleAt({3, 3}, 0.5f), true, -1.5f, {0, 1}},
      {"circle on a hexagon's flat top", HexagonAt({0, 0}, 1), CircleAt({0, 1.2f}, 0.5f), true, 0.7f - kSqrt3 / 2, {0, 1}},
      {"bar on a hexagon's corner", HexagonAt({0, 0}, 1, 30), BoxAt({0, 1.1f}, {2, 0.5f}), true, -0.15f, {0, 1}},
      {"scaled box and circle", Scaled(BoxAt({0, 0}, {1, 1}), {4, 2}), Scaled(CircleAt({0, 2}, 0.5f), {1, 3}), true, -0.5f, {0, 1}},
      {"boxes that touch", BoxAt({0, 0}, {2, 2}), BoxAt({2, 0}, {2, 2}), true, 0, {1, 0}},
      {"circles that touch", CircleAt({0, 0}, 1), CircleAt({2, 0}, 1), true, 0, {1, 0}},
      {"boxes just apart", BoxAt({0, 0}, {2, 2}), BoxAt({2.001f, 0}, {2, 2}), false, 0.001f, {1, 0}},
      {"circle just above a box", BoxAt({0, 0}, {2, 2}), CircleAt({0, 1.5f}, 0.49f), false, 0.01f, {0, 1},
       Vector2{0, 1}, Vector2{0, 1.01f}},
      {"turned boxes corner to corner", BoxAt({0, 0}, {2, 2}, 45), BoxAt({3, 0}, {2, 2}, 45), false, 3 - 2 * kSqrt2, {1, 0},
       Vector2{kSqrt2, 0}, Vector2{3 - kSqrt2, 0}},
      {"offset box on a turned object", WithOffset(BoxAt({0, 0}, {1, 1}, 90), {2, 0}), CircleAt({0, 3.25f}, 0.5f), false, 0.25f, {0, 1},
       Vector2{0, 2.5f}, Vector2{0, 2.75f}},
  };
  // clang-format on
  for (const SeparationCase& c : cases) {
    // Names the row in a failure, since all rows share the same checks below.
    SCOPED_TRACE(c.name);
    engine::Collider2D* a = Make(c.a);
    engine::Collider2D* b = Make(c.b);
    const engine::ColliderDistance2D d = Physics2D::Distance(*a, *b);
    ASSERT_TRUE(d.isValid);
    EXPECT_EQ(d.isOverlapped, c.overlapped);
    // Both queries must draw the line between touching and apart at the same place, including the
    // rows at 0 and at 0.001.
    EXPECT_EQ(Physics2D::IsTouching(*a, *b), c.overlapped);
    EXPECT_NEAR(d.distance, c.distance, 1e-5f);
    EXPECT_NEAR(d.normal.x, c.normal.x, 1e-5f);
    EXPECT_NEAR(d.normal.y, c.normal.y, 1e-5f);
    if (c.pointA) {
      EXPECT_NEAR(d.pointA.x, c.pointA->x, 1e-5f);
      EXPECT_NEAR(d.pointA.y, c.pointA->y, 1e-5f);
    }
    if (c.pointB) {
      EXPECT_NEAR(d.pointB.x, c.pointB->x, 1e-5f);
      EXPECT_NEAR(d.pointB.y, c.pointB->y, 1e-5f);
    }
    // Moves B so that its point lands on A's. For the side by side boxes this is about 0.5001
    // along +x.
    const Vector2 move = d.pointA - d.pointB;
    if (c.overlapped) {
      // The exact depth and the small push beyond it, along the normal.
      EXPECT_NEAR(move.x, c.normal.x * (-c.distance + 1e-4f), 1e-5f);
      EXPECT_NEAR(move.y, c.normal.y * (-c.distance + 1e-4f), 1e-5f);
      // A move of exactly the depth would leave the shapes touching, which still counts as
      // overlapped; the extra 1e-4 is what makes the next check hold.
      Move(*b, move);
      EXPECT_FALSE(Physics2D::IsTouching(*a, *b)) << "the move ends the overlap";
    } else {
      // Across a gap no push is added, so the points are exactly the distance apart.
      EXPECT_NEAR(move.Magnitude(), c.distance, 1e-5f);
    }
    engine::Destroy(&a->GetGameObject());
    engine::Destroy(&b->GetGameObject());
  }
}

// A random shape about one unit across: a box, a circle or a convex polygon of 3 to 8 corners, turned
// and scaled (sometimes mirrored).
ShapeSpec RandomShape(std::mt19937& random, Vector2 position) {
  // Each shape comes from a chain of draws on the shared generator, so adding, removing or
  // reordering a draw changes every later pair of a run.
  std::uniform_real_distribution<float> unit(0, 1);
  ShapeSpec s;
  s.position = position;
  s.angle = 360 * unit(random);
  s.scale = {0.5f + 1.5f * unit(random), 0.5f + 1.5f * unit(random)};
  // About one shape in ten is mirrored, which reverses the winding of a polygon's corners.
  if (unit(random) < 0.1f) s.scale.x = -s.scale.x;
  switch (random() % 3) {
    case 0:
      s.kind = ShapeSpec::Box;
      s.size = {0.1f + unit(random), 0.1f + unit(random)};
      break;
    case 1:
      s.kind = ShapeSpec::Circle;
      s.radius = 0.05f + 0.6f * unit(random);
      break;
    default: {
      s.kind = ShapeSpec::Polygon;
      const int corners = 3 + static_cast<int>(random() % 6);
      // Corners on an ellipse at increasing angles make a convex outline.
      const float rx = 0.1f + 0.6f * unit(random), ry = 0.1f + 0.6f * unit(random);
      for (int i = 0; i < corners; ++i) {
        // Each corner stays in the first 0.8 of its own sector, so the angles strictly increase.
        // With 4 corners, corner 1 lies from 90 to 162 degrees and corner 2 starts at 180.
        // Neighbours of a triangle can be up to 216 degrees apart, so its outline need not contain
        // its own position.
        const float a =
            (static_cast<float>(i) + 0.8f * unit(random)) * 2 * std::numbers::pi_v<float> / static_cast<float>(corners);
        s.points.push_back({rx * std::cos(a), ry * std::sin(a)});
      }
      break;
    }
  }
  return s;
}

// One batch of pairs at a given height. Floats get coarser away from zero: near 520 neighbours are
// about 0.00006 apart and near 4000 about 0.00024, so the tolerance has to grow with the height.
struct PropertyRun {
  const char* name;
  float baseHeight;  // where the pairs are placed
  // Fixed, so the pair number in a failure message leads back to the same shapes on the next run.
  unsigned seed;
  float tolerance;  // a few units in the last place of the coordinates there
};

TEST_F(SeparationTest, EveryOverlapMoveEndsTheOverlapAndNoShorterMoveDoes) {
  const PropertyRun runs[] = {{"near the origin", 0, 11, 1e-5f},
                              {"at the top of the longest level", 520, 12, 3e-4f},
                              {"far beyond any level", 4000, 13, 2e-3f}};
  for (const PropertyRun& run : runs) {
    SCOPED_TRACE(run.name);
    std::mt19937 random(run.seed);
    // Wide enough to give both overlaps and gaps; the counts at the end of the run check that it
    // does.
    std::uniform_real_distribution<float> offset(-1.2f, 1.2f);
    int overlapping = 0, apart = 0;
    for (int pair = 0; pair < 1500; ++pair) {
      const Vector2 base{0, run.baseHeight};
      engine::Collider2D* a = Make(RandomShape(random, base));
      engine::Collider2D* b = Make(RandomShape(random, base + Vector2{offset(random), offset(random)}));
      const engine::ColliderDistance2D d = Physics2D::Distance(*a, *b);
      ASSERT_TRUE(d.isValid);
      ASSERT_EQ(d.isOverlapped, Physics2D::IsTouching(*a, *b)) << "pair " << pair;
      // Taken before any move, because the trial moves below start from here and not from where B
      // was pushed to.
      const engine::Vector3 start = b->GetTransform().Position();
      if (d.isOverlapped) {
        ++overlapping;
        const float depth = -d.distance;
        const Vector2 move = d.pointA - d.pointB;
        ASSERT_GE(depth, 0) << "pair " << pair;
        // With a unit normal the dot product equals the length only if the move points the same
        // way as the normal.
        EXPECT_NEAR(Vector2::Dot(move, d.normal), move.Magnitude(), 1e-5f)
            << "pair " << pair << ": the move is along the normal";
        EXPECT_GT(move.Magnitude(), depth) << "pair " << pair;
        EXPECT_LT(move.Magnitude(), depth + 1e-4f + run.tolerance) << "pair " << pair << ": no further than needed";
        Move(*b, move);
        EXPECT_FALSE(Physics2D::IsTouching(*a, *b)) << "pair " << pair << ": the move ends the overlap";
        // The depth is the shortest way out: in no direction does a move a little shorter end it.
        const float shorter = depth - 1e-4f - 2 * run.tolerance - 1e-4f * depth;
        if (shorter > 0) {
          // 72 steps of 5 degrees go once round the circle.
          for (int step = 0; step < 72; ++step) {
            const float angle = static_cast<float>(step) * 5 * engine::Mathf::Deg2Rad;
            // Set from the start each time, so the trial moves do not add up.
            b->GetTransform().SetPosition(start +
                                          engine::Vector3{shorter * std::cos(angle), shorter * std::sin(angle), 0});
            EXPECT_TRUE(Physics2D::IsTouching(*a, *b))
                << "pair " << pair << ": a move of " << shorter << " at " << step * 5 << " degrees";
          }
        }
      } else {
        ++apart;
        EXPECT_NEAR((d.pointB - d.pointA).Magnitude(), d.distance, run.tolerance) << "pair " << pair;
        // Moving B by pointA - pointB closes the gap; stopping a little short leaves one.
        const Vector2 move = d.pointA - d.pointB;
        // A gap of 0.4 near the origin stops 0.002 short, after 99.5% of the move. The second term
        // keeps the remaining gap larger than the rounding error.
        const float shortBy = std::max(0.005f * d.distance, 2 * run.tolerance);
        // For a smaller gap the factor below would be zero or negative, and B would stay or back
        // away.
        if (d.distance > shortBy) {
          Move(*b, move * (1 - shortBy / d.distance));
          EXPECT_FALSE(Physics2D::IsTouching(*a, *b)) << "pair " << pair;
          // The full move is measured from the start, so the partial one has to be undone first.
          b->GetTransform().SetPosition(start);
        }
        Move(*b, move);
        const engine::ColliderDistance2D closed = Physics2D::Distance(*a, *b);
        // Rounding can leave B a hair inside or outside A, so only the size of the rest counts.
        EXPECT_LT(std::fabs(closed.distance), run.tolerance) << "pair " << pair;
      }
      engine::Destroy(&a->GetGameObject());
      engine::Destroy(&b->GetGameObject());
      // Objects are made and destroyed 100 pairs at a time between frames; the queries themselves
      // see a new position without a frame in between.
      if (pair % 100 == 99) engine_.Frames(1);
    }
    // Without these counts a change to the shapes or offsets could leave one branch almost unused
    // and the test would still pass.
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(apart, 200);
  }
}

TEST_F(SeparationTest, CollidersThatTakeNoPartHaveNoSeparation) {
  engine::BoxCollider2D* a = Box({0, 0}, {2, 2});
  engine::BoxCollider2D* b = Box({0.5f, 0}, {2, 2});
  // Shows that the pair does overlap validly, so the failures below come from the switches alone.
  ASSERT_TRUE(Physics2D::Distance(*a, *b).isValid);
  b->SetEnabled(false);
  EXPECT_FALSE(Physics2D::Distance(*a, *b).isValid);
  EXPECT_FALSE(Physics2D::IsTouching(*a, *b));
  // Back on, so that the second half tests the inactive object by itself.
  b->SetEnabled(true);
  a->GetGameObject().SetActive(false);
  EXPECT_FALSE(Physics2D::Distance(*a, *b).isValid);
  // The arguments are swapped here, so the collider that takes no part is tried in second place
  // too.
  EXPECT_FALSE(Physics2D::IsTouching(*b, *a));
}

}  // namespace
}  // namespace physics_test
