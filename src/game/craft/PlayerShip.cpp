/*
 * Splits the craft's motion in two: `FollowFinger` sets the sideways place directly on the
 * transform, while the climb speed is built up here and handed to the physics body. Without a body
 * the craft still slides but does not climb.
 */
#include "game/craft/PlayerShip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/ComponentConfig.h"
#include "game/craft/FollowFinger.h"

namespace game {

void PlayerShip::Configure(engine::ComponentConfig& config) {
  config.Require("moveSpeed", moveSpeed);
  config.Require("strafeSpeed", strafeSpeed);
  config.Require("timeToMove", timeToMove);
}

void PlayerShip::Awake() { engine::RegisterSingleton(Instance, *this); }

void PlayerShip::Start() { rgbd = GetGameObject().GetComponent<engine::Rigidbody2D>(); }

void PlayerShip::Update() {
  AnchorKeyboardPointer(GetTransform());
  const float dt = engine::Time::DeltaTime();
  if (engine::Input::PointerWentDown()) isHandDown = true;
  if (engine::Input::PointerHeld()) {
    isHandDown = true;
    if (const auto finger = FollowFinger(GetTransform(), strafeSpeed, dt)) newMousePos = *finger;
  }
  // Tested last, so a press and release within one frame leaves the hand up.
  if (engine::Input::PointerWentUp()) isHandDown = false;

  // Unlike the flying craft, this one comes to rest when the finger is lifted.
  const float target = isHandDown ? moveSpeed : 0;
  // With `timeToMove` at 4 and a `dt` of 0.02 the speed changes by at most 0.08 per frame,
  // speeding up and slowing down alike.
  velocity.y = engine::Mathf::MoveTowards(velocity.y, target, timeToMove * dt);
  if (engine::Rigidbody2D* body = rgbd.Get()) body->velocity = {velocity.x, velocity.y};
}

}  // namespace game
