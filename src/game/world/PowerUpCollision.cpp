#include "game/world/PowerUpCollision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/world/PushOut.h"

namespace game {

// A pooled copy may first look deep into a run: its results vector is made ready now.
void PowerUpCollision::Awake() { engine::Physics2D::ReserveResults(found_); }

void PowerUpCollision::Start() { boxCollider = GetGameObject().GetComponentInChildren<engine::BoxCollider2D>(); }

void PowerUpCollision::Update() {
  const engine::BoxCollider2D* box = boxCollider.Get();
  if (!box) return;
  const engine::Vector3 p = GetTransform().Position();
  engine::Physics2D::OverlapBoxAll({p.x, p.y}, box->size, found_);
  // The booster's own collider is left out by its tag "GliderBooster", the craft by "Ship".
  for (const engine::Collider2D* c : found_) {
    const engine::GameObject& other = c->GetGameObject();
    if (other.CompareTag("Ship") || other.CompareTag("GliderBooster")) continue;
    PushOut::Apply(GetGameObject(), *box, *c);
  }
}

}  // namespace game
