#include "game/craft/PlayerShip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentConfig.h"

namespace game {
namespace {

void RequireTuning(engine::ComponentConfig& config, const char* field, float& value) {
  if (!config.Has(field)) config.Fail(field, "the template must set it");
  config.Field(field, value);
}

}  // namespace

void PlayerShip::Configure(engine::ComponentConfig& config) {
  RequireTuning(config, "moveSpeed", moveSpeed);
  RequireTuning(config, "strafeSpeed", strafeSpeed);
  RequireTuning(config, "timeToMove", timeToMove);
}

void PlayerShip::Awake() { engine::RegisterSingleton(Instance, *this); }

void PlayerShip::Start() { rgbd = GetGameObject().GetComponent<engine::Rigidbody2D>(); }

void PlayerShip::Update() {
  const float dt = engine::Time::DeltaTime();
  if (engine::Input::PointerWentDown()) isHandDown = true;
  if (engine::Input::PointerHeld()) {
    isHandDown = true;
    if (const engine::Camera* camera = engine::Camera::Main()) {
      engine::Transform& t = GetTransform();
      newMousePos = camera->ScreenToWorldPoint(engine::Input::PointerPosition());
      const engine::Vector3 p = t.Position();
      const float follow = engine::Mathf::Clamp01(strafeSpeed * dt);
      t.SetPosition({p.x + (newMousePos.x - p.x) * follow, p.y, 0});
    }
  }
  if (engine::Input::PointerWentUp()) isHandDown = false;

  // Unlike the flying craft, this one comes to rest when the finger is lifted.
  const float target = isHandDown ? moveSpeed : 0;
  velocity.y = engine::Mathf::MoveTowards(velocity.y, target, timeToMove * dt);
  if (engine::Rigidbody2D* body = rgbd.Get()) body->velocity = {velocity.x, velocity.y};
}

}  // namespace game
