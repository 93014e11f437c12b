/*
 * Turns sideways finger movement into a tilt, one smoothing step per displayed frame. Update
 * remembers the finger's world position from frame to frame and hands the horizontal difference to
 * Bank, which moves the angle and writes it to the transform. Both branches of Bank share one
 * angle and one smoothing rate, so a change between them continues the motion without a jump.
 */
#include "game/craft/ShipRotation.h"

#include <cmath>

#include "engine/runtime/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentConfig.h"
#include "game/craft/Ship.h"
#include "game/craft/SmoothDamp.h"

namespace game {
namespace {

constexpr float kStillDrag = 0.03f;   // world units per frame; a drag this small counts as none
constexpr float kLeastBank = 20;      // degrees of bank for any drag that counts

}  // namespace

void ShipRotation::Configure(engine::ComponentConfig& config) {
  config.Field("smoothTime", smoothTime);
  config.Field("turnTime", turnTime);
}

void ShipRotation::Update() {
  const engine::Camera* camera = engine::Camera::Main();
  if (engine::Input::PointerWentDown()) {
    // The press only sets the starting point; otherwise the first held frame would measure a drag
    // from where the previous touch ended.
    if (camera) lastPos = camera->ScreenToWorldPoint(engine::Input::PointerPosition());
  } else if (engine::Input::PointerHeld()) {
    if (!camera) return;
    newMousePos = camera->ScreenToWorldPoint(engine::Input::PointerPosition());
    delta = newMousePos - lastPos;
    Bank(delta.x, engine::Time::DeltaTime());
    lastPos = newMousePos;
  } else if (engine::Input::PointerWentUp()) {
    // Upright at once; the bank angle and its smoothing state carry over to the next hold.
    engine::Transform& t = GetTransform();
    if (t.LocalEulerAngles().z != 0) t.SetLocalEulerAngles({0, 0, 0});
  }
}

void ShipRotation::Bank(float dragX, float dt) {
  f = dragX >= 0 ? 1.0f : -1.0f;
  if (std::fabs(dragX) <= kStillDrag) {
    f = 0;
    rotateAngle = SmoothDamp(rotateAngle, 0, refFloat, smoothTime, dt);
  } else {
    // A drag of -0.5 gives f = -1 and a target of -20.5 degrees; the sign flip below then takes
    // local z towards +20.5.
    rotateAngle = SmoothDamp(rotateAngle, f * (std::fabs(dragX) + kLeastBank), refFloat, turnTime, dt);
  }
  GetTransform().SetLocalEulerAngles({0, 0, -rotateAngle});
}

const ShipRotation* ShipRotation::OfCraft() {
  const Ship* ship = Ship::Instance.Get();
  return ship ? ship->GetGameObject().GetComponentInChildren<ShipRotation>(true) : nullptr;
}

void ShipRotation::Describe(nlohmann::json& out) const {
  out = {{"rotateAngle", rotateAngle}, {"angleZ", GetTransform().LocalEulerAngles().z}};
}

}  // namespace game
