#include "game/world/MissileMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/Craft.h"
#include "game/world/ParticleFXManager.h"
#include "game/world/PushOut.h"

namespace game {

void MissileMovement::Configure(engine::ComponentConfig& config) {
  config.Field("speed", speed);
  config.Field("target", target);
}

// A pooled copy may first look deep into a run: its results vector is made ready now.
void MissileMovement::Awake() { engine::Physics2D::ReserveResults(found_); }

void MissileMovement::Start() {
  if (Craft::Current) target = &Craft::Current->GetGameObject();
  boxCollider = GetGameObject().GetComponentInChildren<engine::BoxCollider2D>();
}

void MissileMovement::FixedUpdate() {
  const engine::GameObject* aim = target.Get();
  if (!aim) return;
  const float dt = engine::Time::DeltaTime();
  engine::Transform& t = GetTransform();
  const engine::Vector3 q = t.Position();
  const engine::Vector3 d = aim->GetTransform().Position() - q;
  const float length = d.Magnitude();
  const engine::Vector3 u = length > 0.00001f ? d / length : engine::Vector3{};

  // A zero direction gives atan2(0, 0) - 90 = -90 degrees, as the formula says.
  const float angle = std::atan2(u.y, u.x) * engine::Mathf::Rad2Deg - 90.0f;
  t.SetEulerAngles({0, 0, angle});
  vel += u * (speed * dt);
  t.SetPosition(q + vel * dt);
}

void MissileMovement::Update() { CheckForCollision(); }

void MissileMovement::CheckForCollision() {
  const engine::BoxCollider2D* box = boxCollider.Get();
  if (!box) return;
  const engine::Vector3 p = GetTransform().Position();
  engine::Physics2D::OverlapBoxAll({p.x, p.y}, box->size, found_);
  for (const engine::Collider2D* c : found_) {
    if (c == box) continue;
    const engine::GameObject& other = c->GetGameObject();
    if (other.CompareTag("CrushingWallBeneath")) {
      engine::Log::Info("We hit sth Crushing");
      if (ParticleFXManager::Instance) {
        if (engine::GameObject* explosion = ParticleFXManager::Instance->GetExplosion()) {
          explosion->GetTransform().SetPosition(other.GetTransform().Position());
          explosion->SetActive(true);
        }
      }
      // The push-out from this wall still follows the switch-off. A switched-off collider takes
      // no part in queries, so the separation is measured while the missile is still on.
      const PushOut::Result out = PushOut::Measure(*box, *c);
      GetGameObject().SetActive(false);
      PushOut::Move(GetGameObject(), out);
      continue;
    }
    if (other.CompareTag("DeathBox")) continue;
    PushOut::Apply(GetGameObject(), *box, *c);
  }
}

}  // namespace game
