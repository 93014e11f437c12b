#include "game/world/GoldSelfDestruct.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

// A pooled copy may first look deep into a run: its results vector is made ready now.
void GoldSelfDestruct::Awake() { engine::Physics2D::ReserveResults(colliders); }

void GoldSelfDestruct::Start() { collider2D = GetGameObject().GetComponentInChildren<engine::BoxCollider2D>(); }

void GoldSelfDestruct::Update() {
  const engine::BoxCollider2D* box = collider2D.Get();
  if (!box) return;
  // The query takes no filter: every collider that takes part is seen.
  engine::Physics2D::OverlapCollider(*box, colliders);
  for (const engine::Collider2D* c : colliders) {
    if (c->GetGameObject().CompareTag("Hazard")) {
      GetGameObject().SetActive(false);
      return;
    }
  }
}

}  // namespace game
