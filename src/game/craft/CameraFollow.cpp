/*
 * Each physics step of a running game moves the camera by its own velocity, then eases the craft
 * under a ceiling measured from the camera's new place, and last copies that place to CamPos. The
 * velocity and both smoothing states carry over from step to step. Before the start and after game
 * over the step does nothing.
 */
#include "game/craft/CameraFollow.h"

#include "engine/runtime/StateDump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/craft/Ship.h"
#include "game/craft/SmoothDamp.h"
#include "game/progress/LevelManager.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"

namespace game {
namespace {

constexpr float kSlowDownTime = 0.5f;
constexpr float kCeilingPullTime = 0.5f;

}  // namespace

void CameraFollow::Awake() {
  if (engine::RegisterSingleton(Instance, *this)) {
    Current.Set(this);
    Publish();
  }
}

void CameraFollow::Start() {
  ship = Ship::Instance.Get();
  Publish();
}

void CameraFollow::FixedUpdate() {
  const GameManager* session = GameManager::Instance.Get();
  if (!ship || !session || !session->hasGameStarted || session->isGameOver) return;
  const float dt = engine::Time::DeltaTime();
  Climb(dt);
  HoldBelowCeiling(dt);
  Publish();
}

// Nothing but the physics step moves the camera; this catches a camera placed by other code.
void CameraFollow::Update() { Publish(); }

void CameraFollow::Climb(float dt) {
  const LevelManager* level = LevelManager::Instance.Get();
  if (!level) return;
  engine::Transform& t = GetTransform();
  if (!level->isLevelComplete) {
    const DestroyManager* destroyed = DestroyManager::Instance.Get();
    if (!destroyed) return;
    if (destroyed->isDestroyed) {
      // Zeroed rather than just left unused, so that a continued run climbs from rest again.
      velocity.y = 0;
    } else {
      const Ship& s = *ship.Get();
      // timeToMove acts as an acceleration: at 5 and a dt of 0.02 the speed changes by at most 0.1
      // in a step.
      velocity.y = engine::Mathf::MoveTowards(velocity.y, s.speed, s.timeToMove * dt);
    }
    t.Translate(velocity * dt, engine::Space::World);
    return;
  }
  // The finish line sits at the level length; the camera runs on until its centre is past it.
  if (t.Position().y >= static_cast<float>(level->levelExpLength) + kRunOutPastFinish)
    velocity.y = SmoothDamp(velocity.y, 0, refFloat, kSlowDownTime, dt);
  t.Translate(velocity * dt, engine::Space::World);
}

void CameraFollow::HoldBelowCeiling(float dt) {
  engine::Transform& craft = ship->GetTransform();
  engine::Vector3 p = craft.Position();
  // With the camera at y 10 the ceiling is 8.5. A craft at 9 is eased down over several steps, so
  // it may be above the line for a while.
  const float ceiling = GetTransform().Position().y - kCeilingBelowCentre;
  if (p.y <= ceiling) return;
  p.y = SmoothDamp(p.y, ceiling, refCorrection, kCeilingPullTime, dt);
  craft.SetPosition(p);
}

void CameraFollow::Publish() {
  // A camera that is not the registered instance must not overwrite the shared position.
  if (Instance.Get() == this) CamPos = GetTransform().Position();
}

void CameraFollow::Describe(nlohmann::json& out) const {
  out = {{"position", engine::StateDump::Position(GetGameObject())},
         {"velocity", engine::StateDump::Vector(velocity)}};
}

}  // namespace game
