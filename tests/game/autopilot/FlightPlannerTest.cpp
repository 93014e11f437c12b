#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "game/autopilot/FlightPlanner.h"

namespace {

using engine::Vector2;
using game::FlightPlanner;

FlightPlanner::Shape Rect(float x0, float y0, float x1, float y1, Vector2 velocity = {}) {
  FlightPlanner::Shape s;
  s.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  if (velocity.x != 0 || velocity.y != 0) s.velocity.assign(4, velocity);
  return s;
}

// A gate across the course at height y with one gap.
std::vector<FlightPlanner::Shape> Gate(float y, float gapCentre, float gapWidth) {
  return {Rect(-4, y - 0.175f, gapCentre - gapWidth / 2, y + 0.175f),
          Rect(gapCentre + gapWidth / 2, y - 0.175f, 4, y + 0.175f)};
}

// Separating axes: the craft's box against a convex outline.
bool Overlaps(Vector2 centre, Vector2 half, std::vector<Vector2> poly) {
  const Vector2 box[4] = {{centre.x - half.x, centre.y - half.y},
                          {centre.x + half.x, centre.y - half.y},
                          {centre.x + half.x, centre.y + half.y},
                          {centre.x - half.x, centre.y + half.y}};
  std::vector<Vector2> axes = {{1, 0}, {0, 1}};
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vector2 e = poly[(i + 1) % poly.size()] - poly[i];
    axes.push_back({-e.y, e.x});
  }
  for (const Vector2 a : axes) {
    float bmin = 1e9f, bmax = -1e9f, pmin = 1e9f, pmax = -1e9f;
    for (const Vector2 p : box)
      bmin = std::min(bmin, p.x * a.x + p.y * a.y), bmax = std::max(bmax, p.x * a.x + p.y * a.y);
    for (const Vector2 p : poly)
      pmin = std::min(pmin, p.x * a.x + p.y * a.y), pmax = std::max(pmax, p.x * a.x + p.y * a.y);
    if (bmax < pmin || pmax < bmin) return false;
  }
  return true;
}

// The first planned step at which the craft would touch a shape where it will then be, or -1.
int FirstContact(const FlightPlanner::Situation& s, const FlightPlanner::Plan& plan, float step) {
  for (std::size_t k = 0; k < plan.x.size(); ++k) {
    const float t = static_cast<float>(k) * step;
    const Vector2 centre{plan.x[k], s.craft.y + s.climbSpeed * t};
    for (const auto& shape : s.hazards) {
      std::vector<Vector2> moved = shape.points;
      for (std::size_t i = 0; i < moved.size() && i < shape.velocity.size(); ++i) moved[i] += shape.velocity[i] * t;
      if (Overlaps(centre, s.halfSize, moved)) return static_cast<int>(k);
    }
  }
  return -1;
}

// Every planned move is one the craft can make: no further in a step than the finger allows.
void ExpectFlyable(const FlightPlanner::Situation& s, const FlightPlanner::Plan& plan) {
  for (std::size_t k = 1; k < plan.x.size(); ++k) {
    const float from = plan.x[k - 1], to = plan.x[k];
    const float limit = (to > from ? s.fingerMax - from : from - s.fingerMin) * s.followShare + 0.051f;
    EXPECT_LE(std::fabs(to - from), limit) << "step " << k;
    EXPECT_GE(to, s.laneMin - 1e-4f);
    EXPECT_LE(to, s.laneMax + 1e-4f);
  }
}

// A situation only points at its shapes and gold: these keep them for the whole test program.
FlightPlanner::Situation At(float x, std::vector<FlightPlanner::Shape> hazards, std::vector<Vector2> gold = {}) {
  struct Course {
    std::vector<FlightPlanner::Shape> hazards;
    std::vector<Vector2> gold;
  };
  static std::deque<Course> kept;
  kept.push_back({std::move(hazards), std::move(gold)});
  FlightPlanner::Situation s;
  s.craft = {x, 0};
  s.hazards = kept.back().hazards;
  s.gold = kept.back().gold;
  return s;
}

TEST(FlightPlannerTest, FindsAWayThroughWhereOneIsOpen) {
  struct Case {
    const char* name;
    FlightPlanner::Situation situation;
  };
  const Case cases[] = {
      {"an open course", At(0.4f, {})},
      {"a gate with its gap far to the right", At(-1.5f, Gate(4.5f, 1.6f, 1.0f))},
      {"a narrow gap straight ahead", At(0.0f, Gate(3.0f, 0.0f, 0.7f))},
      {"a block right over the craft", At(0.3f, {Rect(-0.1f, 2.0f, 0.7f, 2.8f)})},
      {"a zigzag of two bars", At(0.0f, {Rect(-4, 2.0f, 0.4f, 2.35f), Rect(-0.4f, 5.0f, 4, 5.35f)})},
      {"a bar sliding into the craft's lane", At(-1.0f, {Rect(1.0f, 2.5f, 2.5f, 2.8f, {-3.5f, 0})})},
      {"a missile falling on the craft", At(1.2f, {Rect(1.05f, 5.0f, 1.35f, 5.7f, {0, -3})})},
  };
  FlightPlanner planner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FlightPlanner::Plan plan = planner.Make(c.situation);
    EXPECT_TRUE(plan.safe);
    ASSERT_GE(plan.x.size(), 20u) << "the plan covers the look-ahead";
    EXPECT_FLOAT_EQ(plan.x.front(), c.situation.craft.x) << "a plan starts where the craft is";
    EXPECT_EQ(FirstContact(c.situation, plan, planner.Step()), -1);
    ExpectFlyable(c.situation, plan);
  }
}

TEST(FlightPlannerTest, StaysClearOfAShapeItNeedNotPassCloseTo) {
  // A post beside the craft's path: the plan keeps more than the bare margin from it.
  FlightPlanner::Situation s = At(0.0f, {Rect(0.3f, 1.5f, 0.6f, 4.0f)});
  FlightPlanner planner;
  const FlightPlanner::Plan plan = planner.Make(s);
  ASSERT_TRUE(plan.safe);
  const float passing = plan.x[static_cast<std::size_t>(2.5f / s.climbSpeed / planner.Step())];
  EXPECT_LT(passing + s.halfSize.x, 0.3f - 0.15f);
}

TEST(FlightPlannerTest, LeavesALaneThatIsAboutToCloseEarly) {
  // A block 2 units ahead over the craft: the plan is already moving within its first steps,
  // not at the last moment.
  FlightPlanner::Situation s = At(0.0f, {Rect(-0.4f, 2.0f, 0.4f, 2.6f)});
  FlightPlanner planner;
  const FlightPlanner::Plan plan = planner.Make(s);
  ASSERT_TRUE(plan.safe);
  EXPECT_GT(std::fabs(plan.x[3] - plan.x[0]), 0.1f);
}

TEST(FlightPlannerTest, TakesGoldInAFreeLaneAndLeavesGoldInsideAGap) {
  FlightPlanner planner;
  FlightPlanner::Situation free = At(0.0f, {}, {{0.8f, 2.0f}, {0.8f, 2.5f}, {0.8f, 3.0f}});
  const FlightPlanner::Plan toGold = planner.Make(free);
  // Close enough that the craft's box meets the gold's (0.4 wide).
  const float passing = toGold.x[static_cast<std::size_t>(2.5f / free.climbSpeed / planner.Step())];
  EXPECT_LT(std::fabs(passing - 0.8f), free.halfSize.x + 0.2f);

  // The same gold just beside the only gap of a gate: the gap wins.
  FlightPlanner::Situation gate = At(0.0f, Gate(3.0f, -1.0f, 1.0f), {{1.0f, 3.0f}});
  const FlightPlanner::Plan past = planner.Make(gate);
  EXPECT_TRUE(past.safe);
  EXPECT_EQ(FirstContact(gate, past, planner.Step()), -1);
}

TEST(FlightPlannerTest, WithNoWayThroughItPutsTheCrashOffAsLongAsItCan) {
  // A wall across the course, and a second wall nearer on the left only: the right side meets the
  // far wall later, so the plan goes right.
  FlightPlanner::Situation s = At(0.0f, {Rect(-4, 4.0f, 4, 4.3f), Rect(-4, 1.5f, -0.5f, 1.8f)});
  FlightPlanner planner;
  const FlightPlanner::Plan plan = planner.Make(s);
  EXPECT_FALSE(plan.safe);
  ASSERT_GE(plan.x.size(), 2u);
  const int contact = FirstContact(s, plan, planner.Step());
  EXPECT_GE(static_cast<float>(contact) * planner.Step() * s.climbSpeed + s.halfSize.y, 3.6f)
      << "the plan reaches the far wall, not the near one";
}

TEST(FlightPlannerTest, AFollowedPlanHoldsUntilWhatIsSeenWouldMeetTheCraftOnIt) {
  FlightPlanner planner;
  const FlightPlanner::Situation open = At(0.0f, {});
  const FlightPlanner::Plan plan = planner.Make(open);
  ASSERT_GE(plan.x.size(), 3u);
  EXPECT_FLOAT_EQ(planner.PlannedX(0), plan.x[0]);
  EXPECT_FLOAT_EQ(planner.PlannedX(1.5f * planner.Step()), (plan.x[1] + plan.x[2]) / 2) << "between places";
  EXPECT_FLOAT_EQ(planner.PlannedX(100), plan.x.back()) << "after its end";

  // The craft has climbed 0.1 s along the plan; what it sees then.
  const float x = planner.PlannedX(0.1f);
  struct Case {
    const char* name;
    std::vector<FlightPlanner::Shape> seen;
    bool holds;
  };
  const Case cases[] = {
      {"nothing", {}, true},
      {"a block on the planned way just ahead", {Rect(x - 0.3f, 1.0f, x + 0.3f, 1.4f)}, false},
      {"a block on the way, beyond what is checked", {Rect(x - 0.3f, 5.0f, x + 0.3f, 5.4f)}, true},
      {"a block well beside the way", {Rect(x + 1.2f, 0.5f, x + 2.0f, 1.4f)}, true},
      {"a bar sliding onto the way", {Rect(x + 1.0f, 1.0f, x + 2.0f, 1.3f, {-4, 0})}, false},
      {"a missile falling onto the way", {Rect(x - 0.1f, 4.0f, x + 0.1f, 4.5f, {0, -8})}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlightPlanner::Situation now = At(x, c.seen);
    now.craft.y = open.climbSpeed * 0.1f;
    // The checked stretch ahead, as the pilot checks it.
    EXPECT_EQ(planner.Holds(now, 0.1f, 0.4f), c.holds);
  }
}

}  // namespace
