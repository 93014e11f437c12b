#include "game/world/PushOut.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace game {

PushOut::Result PushOut::Measure(const engine::Collider2D& own, const engine::Collider2D& other) {
  Result result;
  // With `other` as A and `own` as B, moving B by pointA - pointB takes it just out of A.
  result.separation = engine::Physics2D::Distance(other, own);
  if (result.separation.isValid && result.separation.isOverlapped)
    result.translation = result.separation.pointA - result.separation.pointB;
  return result;
}

void PushOut::Move(engine::GameObject& self, const Result& result) {
  if (!result.separation.isValid || !result.separation.isOverlapped) return;
  engine::Transform& t = self.GetTransform();
  const engine::Vector3 p = t.Position();
  t.SetPosition({p.x + result.translation.x, p.y + result.translation.y, p.z});
}

PushOut::Result PushOut::Apply(engine::GameObject& self, const engine::Collider2D& own,
                               const engine::Collider2D& other) {
  const Result result = Measure(own, other);
  Move(self, result);
  return result;
}

}  // namespace game
