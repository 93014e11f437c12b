/*
 * Tests how the visual banks with a sideways drag. Bank turns the drag into a direction f, smooths
 * rotateAngle towards 20 degrees on that side plus the drag, or towards 0 when still, and writes
 * the negated angle to the visual. The first two tests call Bank directly; the last goes through
 * touches, where the drag is the finger's move since the last frame.
 */
#include <gtest/gtest.h>

#include "CraftWorld.h"

namespace {

using craft_test::CraftWorld;

constexpr float kFrame = 1.0f / 60;

TEST(ShipRotation, ADragCountsFromJustOverThreeHundredthsOfAUnitPerFrame) {
  struct Case {
    const char* what;
    float startAngle;
    float dragX;
    float expectedF;
    float expectedAngle;  // one smoothing step, worked by hand
  };
  const Case cases[] = {
      {"0.03 to the right is still", 10, 0.03f, 0, 9.3386105f},
      {"0.03 to the left is still", 10, -0.03f, 0, 9.3386105f},
      {"0.031 to the left banks towards -20.031", 0, -0.031f, -1, -2.9072348f},
  };
  // A fresh world per case keeps smoothing state from one case out of the next. For -0.031 the
  // target is -20 - 0.031 = -20.031.
  for (const Case& c : cases) {
    CraftWorld w;
    game::ShipRotation& r = *w.rotation;
    r.rotateAngle = c.startAngle;
    r.Bank(c.dragX, kFrame);
    EXPECT_EQ(r.f, c.expectedF) << c.what;
    EXPECT_NEAR(r.rotateAngle, c.expectedAngle, 1e-4f) << c.what;
    EXPECT_NEAR(w.visual->GetTransform().LocalEulerAngles().z, -c.expectedAngle, 1e-4f) << c.what;
  }
}

TEST(ShipRotation, AKeptUpDragSettlesAtTwentyDegreesPlusTheDragAndStillnessSettlesUpright) {
  CraftWorld w;
  game::ShipRotation& r = *w.rotation;
  // 300 frames are 5 s, long enough for the smoothing to settle within the tolerance.
  for (int i = 0; i < 300; ++i) r.Bank(-0.031f, kFrame);
  EXPECT_NEAR(r.rotateAngle, -20.031f, 1e-4f);
  EXPECT_NEAR(w.visual->GetTransform().LocalEulerAngles().z, 20.031f, 1e-4f) << "counter-clockwise";
  for (int i = 0; i < 300; ++i) r.Bank(0, kFrame);
  EXPECT_NEAR(r.rotateAngle, 0, 1e-4f);
}

TEST(ShipRotation, TheFingerBanksTheVisualTowardsTheDragAndReleasePutsItUprightAtOnce) {
  CraftWorld w;
  w.Down(0);
  EXPECT_EQ(w.rotation->rotateAngle, 0) << "the press only marks where the drag starts";
  EXPECT_NEAR(w.rotation->lastPos.x, 0, 1e-5f);

  // The finger moves from 0 to 1, so the target is 20 + 1 = 21.
  w.Move(1);
  EXPECT_EQ(w.rotation->f, 1);
  EXPECT_NEAR(w.rotation->delta.x, 1, 1e-4f);
  EXPECT_NEAR(w.rotation->rotateAngle, 4.0304554f, 1e-3f) << "towards 21 with time 0.05 over a 0.02 s frame";
  EXPECT_EQ(w.visual->GetTransform().LocalEulerAngles().z, -w.rotation->rotateAngle) << "a drag right turns clockwise";
  EXPECT_EQ(w.craft->GetTransform().LocalEulerAngles().z, 0) << "the craft itself never turns";

  const float kept = w.rotation->rotateAngle;
  w.Up();
  EXPECT_EQ(w.visual->GetTransform().LocalEulerAngles().z, 0);
  EXPECT_EQ(w.rotation->rotateAngle, kept);

  // The next hold smooths from the kept angle, so its first held frame is banked again.
  w.Down(1);
  // The finger has not moved since the press, so f is 0, yet the visual tilts because smoothing
  // resumes from the kept angle.
  w.Step();
  EXPECT_EQ(w.rotation->f, 0);
  EXPECT_LT(w.visual->GetTransform().LocalEulerAngles().z, 0);
  w.Steps(60);
  EXPECT_NEAR(w.visual->GetTransform().LocalEulerAngles().z, 0, 1e-3f) << "then it settles upright";
}

}  // namespace
