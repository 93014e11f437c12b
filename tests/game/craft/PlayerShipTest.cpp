/*
 * Tests the craft that moves through a rigid body. Each frame turns the touch into a vertical
 * velocity and hands it to the body, which does the climbing, while the sideways pull shifts the
 * position directly. BodyCraft builds the scene, runs the first frame and converts world positions
 * to screen points for the touches.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/craft/PlayerShip.h"
#include "support/TestEngine.h"

namespace {

// A body-driven craft and a main camera at the origin; one physics step per 0.02 s frame.
class BodyCraft {
 public:
  BodyCraft() {
    engine::World& w = e_.World();
    w.BeginBuild();
    craft = w.CreateObject("Craft");
    ship = craft->AddComponent<game::PlayerShip>();
    // The values are set before the first frame. With 0.02 s steps they give 10 × 0.02 = 0.2 of
    // speed per step up to 4, and a sideways pull of 0.2 of the way.
    ship->moveSpeed = 4;
    ship->strafeSpeed = 10;
    ship->timeToMove = 10;
    body = craft->AddComponent<engine::Rigidbody2D>();
    engine::GameObject* cam = w.CreateObject("Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
    w.EndBuild({craft, cam});
    Frame();
  }
  void Frame(const std::vector<engine::InputEvent>& events = {}) { e_->RunFrame(0.02f, events); }
  engine::Vector2 ScreenAt(float x) const { return camera->WorldToScreenPoint({x, 0, 0}); }

  engine::GameObject* craft = nullptr;
  game::PlayerShip* ship = nullptr;
  engine::Rigidbody2D* body = nullptr;
  engine::Camera* camera = nullptr;

 private:
  testing_support::TestEngine e_;
};

TEST(PlayerShip, AcceleratesWhileHeldComesToRestWhenReleasedAndLeavesTheMovingToItsBody) {
  BodyCraft c;
  c.Frame({{engine::InputEvent::Kind::PointerDown, c.ScreenAt(1)}});
  EXPECT_TRUE(c.ship->isHandDown);
  EXPECT_NEAR(c.ship->velocity.y, 0.2f, 1e-6f);
  EXPECT_NEAR(c.craft->GetTransform().Position().x, 0.2f, 1e-5f) << "a fifth of the way at 10 × 0.02";
  // The body gets no sideways velocity, as the strafe has already moved the craft by itself.
  EXPECT_EQ(c.body->velocity, (engine::Vector2{0, c.ship->velocity.y}));

  // 4 is reached after 20 steps of 0.2. The spare frames absorb rounding, so the value is exact.
  for (int i = 0; i < 30; ++i) c.Frame();
  EXPECT_EQ(c.ship->velocity.y, 4.0f);
  const float y = c.craft->GetTransform().Position().y;
  c.Frame();
  EXPECT_NEAR(c.craft->GetTransform().Position().y - y, 4 * 0.02f, 1e-5f) << "the body moved it";

  // Releasing brakes at the same 0.2 per step, so this frame gives 3.8 and rest follows 19 steps
  // later. game::Ship differs here: it keeps its speed when the finger lifts.
  c.Frame({{engine::InputEvent::Kind::PointerUp, c.ScreenAt(1)}});
  EXPECT_FALSE(c.ship->isHandDown);
  EXPECT_NEAR(c.ship->velocity.y, 3.8f, 1e-5f);
  for (int i = 0; i < 30; ++i) c.Frame();
  EXPECT_EQ(c.ship->velocity.y, 0);
  EXPECT_EQ(c.body->velocity, (engine::Vector2{}));
}

TEST(PlayerShip, ASecondOneRemovesItself) {
  BodyCraft c;
  engine::GameObject* other = c.craft->GetWorld().CreateObject("Other");
  other->AddComponent<game::PlayerShip>();
  EXPECT_TRUE(other->IsDestroyed());
  EXPECT_EQ(game::PlayerShip::Instance.Get(), c.ship);
}

}  // namespace
