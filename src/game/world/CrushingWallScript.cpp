/*
 * Each physics step the wall looks up the colliders its box overlaps, lets PushOut resolve each
 * one and logs when a push points mostly downwards. The query results live in `found_`, reused
 * from step to step; the box is looked up once in Start, and without it a step does nothing.
 */
#include "game/world/CrushingWallScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/world/PushOut.h"

namespace game {

// A pooled copy may first look deep into a run: its results vector is made ready now.
void CrushingWallScript::Awake() { engine::Physics2D::ReserveResults(found_); }

void CrushingWallScript::Start() { boxCollider = GetGameObject().GetComponent<engine::BoxCollider2D>(); }

void CrushingWallScript::FixedUpdate() { CheckForCollision(); }

void CrushingWallScript::CheckForCollision() {
  const engine::BoxCollider2D* box = boxCollider.Get();
  if (!box) return;
  const engine::Vector3 p = GetTransform().Position();
  engine::Physics2D::OverlapBoxAll({p.x, p.y}, box->size, found_);
  const engine::Vector2 up{0, 1};
  for (const engine::Collider2D* c : found_) {
    if (c == box) continue;
    const PushOut::Result pushed = PushOut::Apply(GetGameObject(), *box, *c);
    if (!pushed.separation.isOverlapped) continue;
    const engine::Vector2 n = pushed.translation.Normalized();
    const float lengths = n.Magnitude() * up.Magnitude();
    // A zero translation has no direction, and dividing by its length would give NaN.
    if (lengths < 1e-15f) continue;
    const float cosine = std::clamp(engine::Vector2::Dot(n, up) / lengths, -1.0f, 1.0f);
    // Measured from straight up: a push of (0, -1) gives 180 degrees and logs, a sideways one
    // gives 90 and does not.
    if (std::acos(cosine) * engine::Mathf::Rad2Deg > 100.0f) engine::Log::Info("We hit something, Wall");
  }
}

}  // namespace game
