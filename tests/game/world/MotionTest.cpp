/*
 * Checks that motion components on an obstacle's child part follow their curves, start afresh on
 * reactivation and stay still when paused or given no period or range. Each pass empties the
 * template library, builds and instantiates an obstacle around one motion, switches its root on,
 * runs fixed frames and compares the child's local pose with numbers. The root must be switched on
 * after Place and before Run, because the times count from that activation.
 */
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "game/world/WorldTestSupport.h"

namespace {

using engine::GameObject;
using nlohmann::json;

// An obstacle whose one child, "Part", carries the motion under test; the child's template pose is
// at (0.5, 1) turned by 10 degrees.
class MotionTest : public world_testing::WorldTest {
 protected:
  // Registers the template under a fixed name, so a test that calls this in a loop empties
  // library_ first. Returns the moving child, while root_ keeps the parent that the test switches
  // on and off.
  GameObject* Place(json motion) {
    AddTemplate("Moving", {{"components", json::array()},
                           {"children", json::array({{{"name", "Part"},
                                                      {"position", {0.5, 1, 0}},
                                                      {"rotation", 10},
                                                      {"components", json::array({std::move(motion)})}}})}});
    Boot();
    root_ = engine::Instantiate(Engine().Library().FindTemplate("Moving"), {0, 20, 0});
    // Switched off here so that the test's own SetActive(true) marks time zero.
    root_->SetActive(false);
    return root_->Children().front();
  }
  // Scaled seconds, in frames of 1/50 s so that the times below fall on frame ends.
  void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds * 50)), 0.02f); }
  GameObject* root_ = nullptr;
};

struct Pose {
  float x, y, angle;
};

// Reads local values, so the root's height of 20 does not enter the expected numbers.
Pose PoseOf(const GameObject& o) {
  const engine::Transform& t = o.GetTransform();
  return {t.LocalPosition().x, t.LocalPosition().y, t.LocalEulerAngles().z};
}

TEST_F(MotionTest, EachMotionFollowsItsCurveFromTheActivation) {
  struct Case {
    const char* name;
    json motion;
    float after;  // seconds since the activation
    // The full local pose, template offset included: a spinner at 90 degrees per second for 1.5 s
    // gives 10 + 135 = 145.
    Pose expected;
  };
  // The slanted oscillator is at three quarters of its period, where the sine is -1, so both axes
  // lose a full 1: (0.5 - 1, 1 - 1). Its axis is not normalised. A drifter at speed 2 has
  // travelled 2.4 after 1.2 s: out 1.5, then back 0.9, which leaves 0.5 + 0.6 = 1.1.
  const Case cases[] = {
      {"a spinner turns at its rate", {{"type", "Spinner"}, {"degreesPerSecond", 90}}, 1.5f, {0.5f, 1, 145}},
      {"a spinner the other way", {{"type", "Spinner"}, {"degreesPerSecond", -60}}, 1, {0.5f, 1, -50}},
      {"a pendulum at a quarter of its swing",
       {{"type", "Pendulum"}, {"amplitude", 30}, {"period", 2}},
       0.5f,
       {0.5f, 1, 40}},
      {"a pendulum back through the middle",
       {{"type", "Pendulum"}, {"amplitude", 30}, {"period", 2}},
       1,
       {0.5f, 1, 10}},
      {"a pendulum started a quarter in",
       {{"type", "Pendulum"}, {"amplitude", 30}, {"period", 2}, {"phase", 90}},
       0,
       {0.5f, 1, 40}},
      {"an oscillator at its far end",
       {{"type", "Oscillator"}, {"axis", {0, 1}}, {"amplitude", 2}, {"period", 4}},
       1,
       {0.5f, 3, 10}},
      {"an oscillator on a slant",
       {{"type", "Oscillator"}, {"axis", {1, 1}}, {"amplitude", 1}, {"period", 4}},
       3,
       {-0.5f, 0, 10}},
      {"a drifter on its first leg", {{"type", "Drifter"}, {"speed", 2}, {"range", 1.5}}, 0.5f, {1.5f, 1, 10}},
      {"a drifter turned back at the edge", {{"type", "Drifter"}, {"speed", 2}, {"range", 1.5}}, 1.2f, {1.1f, 1, 10}},
      {"a drifter at the other edge", {{"type", "Drifter"}, {"speed", 2}, {"range", 1.5}}, 2.2f, {-0.9f, 1, 10}},
      {"a drifter setting off left",
       {{"type", "Drifter"}, {"speed", 1}, {"range", 1}, {"direction", -1}},
       0.5f,
       {0, 1, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    library_ = {};
    GameObject* part = Place(c.motion);
    root_->SetActive(true);
    // A time of 0 runs no frame, so the pendulum with a phase must already show 10 + 30 = 40 from
    // the activation alone.
    Run(c.after);
    const Pose p = PoseOf(*part);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    EXPECT_NEAR(p.angle, c.expected.angle, 1e-2);
  }
}

// A pooled obstacle comes back into view in the pose it first showed, wherever its motion had
// taken it, and a paused game holds every motion still.
TEST_F(MotionTest, AReactivatedCopyStartsAfreshAndAPauseHoldsIt) {
  const json motions[] = {
      {{"type", "Spinner"}, {"degreesPerSecond", 70}},
      {{"type", "Pendulum"}, {"amplitude", 40}, {"period", 1.3}, {"phase", 30}},
      {{"type", "Oscillator"}, {"axis", {1, 0}}, {"amplitude", 1.2}, {"period", 1.7}},
      {{"type", "Drifter"}, {"speed", 1.1}, {"range", 0.8}},
  };
  for (const json& motion : motions) {
    SCOPED_TRACE(motion.dump());
    library_ = {};
    GameObject* part = Place(motion);
    root_->SetActive(true);
    // Taken before any frame. With phase 30 the pendulum starts at 10 + 40 * 0.5 = 30 degrees, so
    // the restart is compared with this pose and not with the template's.
    const Pose first = PoseOf(*part);
    Run(0.7f);
    const Pose moved = PoseOf(*part);
    // Proves that the part has left its first pose; otherwise the restart check below would pass
    // for a motion that never ran.
    EXPECT_GT(std::fabs(moved.x - first.x) + std::fabs(moved.y - first.y) + std::fabs(moved.angle - first.angle),
              0.05f);

    // The 50 frames still run, but scaled time stands still.
    engine::Time::SetTimeScale(0);
    Run(1);
    const Pose paused = PoseOf(*part);
    EXPECT_FLOAT_EQ(paused.x, moved.x);
    EXPECT_FLOAT_EQ(paused.angle, moved.angle);
    engine::Time::SetTimeScale(1);

    // No frame runs between off and on, so switching alone has to restore the first pose.
    root_->SetActive(false);
    root_->SetActive(true);
    const Pose again = PoseOf(*part);
    EXPECT_NEAR(again.x, first.x, 1e-4);
    EXPECT_NEAR(again.y, first.y, 1e-4);
    EXPECT_NEAR(again.angle, first.angle, 1e-3);
  }
}

TEST_F(MotionTest, AMotionWithNoPeriodOrRangeHoldsStill) {
  const json still[] = {
      {{"type", "Pendulum"}, {"amplitude", 40}, {"period", 0}},
      {{"type", "Oscillator"}, {"amplitude", 1}, {"period", -1}},
      {{"type", "Drifter"}, {"speed", 3}, {"range", 0}},
  };
  for (const json& motion : still) {
    SCOPED_TRACE(motion.dump());
    library_ = {};
    GameObject* part = Place(motion);
    root_->SetActive(true);
    Run(1.3f);
    const Pose p = PoseOf(*part);
    // EXPECT_NEAR also fails on NaN, which a division by a zero period could produce.
    EXPECT_NEAR(p.x, 0.5f, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    EXPECT_NEAR(p.angle, 10, 1e-4);
  }
}

}  // namespace
