/*
 * Uses the main camera to turn the pointer into a world point for sliding the craft, and the
 * craft's place into a screen point for the anchor.
 */
#include "game/craft/FollowFinger.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace game {

std::optional<engine::Vector3> FollowFinger(engine::Transform& craft, float strafeSpeed, float dt) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::nullopt;
  const engine::Vector3 finger = camera->ScreenToWorldPoint(engine::Input::PointerPosition());
  const engine::Vector3 p = craft.Position();
  // A speed of 10 and a `dt` of 0.02 give 0.2, so a gap of 1 unit shrinks to 0.8; the clamp stops
  // a long frame from overshooting the finger.
  const float follow = engine::Mathf::Clamp01(strafeSpeed * dt);
  craft.SetPosition({p.x + (finger.x - p.x) * follow, p.y, 0});
  return finger;
}


void AnchorKeyboardPointer(const engine::Transform& craft) {
  if (const engine::Camera* camera = engine::Camera::Main())
    engine::Input::SetPointerAnchor(camera->WorldToScreenPoint(craft.Position()));
}

}  // namespace game
