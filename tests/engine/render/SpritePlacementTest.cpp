/*
 * Builds a small scene with a camera, a turned and scaled parent and a mirrored child, then checks
 * the screen placement computed from the child's transform. The same placement is then shrunk to a
 * window, and finally recomputed with a camera of zero size.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpritePlacement.h"
#include "support/TestEngine.h"

namespace {

TEST(SpritePlacementTest, TheCameraPlacesTurnsAndScalesASpriteOnTheScreen) {
  testing_support::TestEngine e;
  engine::GameObject* eye = e.World().CreateObject("Main Camera");
  eye->SetTag("MainCamera");
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->orthographicSize = 5;  // 10 units over the 1280-unit-high reference screen: 128 a unit
  eye->GetTransform().SetPosition({1, 2, -10});

  engine::GameObject* parent = e.World().CreateObject("Parent");
  parent->GetTransform().SetLocalEulerAngles({0, 0, 20});
  parent->GetTransform().SetLocalScale({2, 2, 1});
  engine::GameObject* o = e.World().CreateObject("Sprite");
  o->SetParent(parent);
  o->GetTransform().SetLocalEulerAngles({0, 0, 10});
  o->GetTransform().SetLocalScale({-1, 0.5f, 1});
  // Position is set in world space after parenting, so the parent's turn and scale do not shift
  // the expected origin; they show only in the scale (-1 * 2, 0.5 * 2) and the turn (20 + 10).
  o->GetTransform().SetPosition({2, 3, 0});

  const engine::SpritePlacement p = engine::SpritePlacement::OnScreen(o->GetTransform(), *camera, 1280);
  EXPECT_NEAR(p.origin.x, 360 + 128, 1e-3) << "one unit right of the camera";
  EXPECT_NEAR(p.origin.y, 640 - 128, 1e-3) << "one unit above it: up the screen";
  EXPECT_FLOAT_EQ(p.unitsPerWorld, 128);
  EXPECT_FLOAT_EQ(p.scale.x, -2) << "mirrored, and twice as large through the parent";
  EXPECT_FLOAT_EQ(p.scale.y, 1);
  EXPECT_FLOAT_EQ(p.turnDegrees, 30);

  // The factor applies before the offset: 488 * 0.5 + 10 = 254. Only the origin and the density
  // shrink, so drawing must still multiply by the scale.
  const engine::SpritePlacement window = p.Scaled(0.5f, {10, 0});
  EXPECT_NEAR(window.origin.x, 10 + 244, 1e-3);
  EXPECT_FLOAT_EQ(window.unitsPerWorld, 64);
  EXPECT_FLOAT_EQ(window.scale.x, -2) << "the object's own scale stays";

  camera->orthographicSize = 0;
  EXPECT_FLOAT_EQ(engine::SpritePlacement::OnScreen(o->GetTransform(), *camera, 1280).unitsPerWorld, 0)
      << "a camera that sees nothing: nothing to draw, no division by zero";
}

}  // namespace
