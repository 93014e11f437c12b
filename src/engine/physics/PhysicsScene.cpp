#include "engine/physics/PhysicsScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"

namespace engine {

b2AABB ColliderShape::Aabb() const {
  b2AABB box;
  Shape().ComputeAABB(&box, xf, 0);
  return box;
}

PhysicsScene& PhysicsScene::Get() {
  static PhysicsScene scene;
  return scene;
}

void PhysicsScene::Add(Collider2D& c) {
  ColliderShape& s = *c.shape_;
  if (s.proxy != -1) return;
  s.worldVersion = 0;  // forces the first placement
  Sync(c);
  s.proxy = tree_.CreateProxy(s.Aabb(), &c);
  live_.push_back(&c);
}

void PhysicsScene::Remove(Collider2D& c) {
  ColliderShape& s = *c.shape_;
  if (s.proxy == -1) return;
  tree_.DestroyProxy(s.proxy);
  s.proxy = -1;
  std::erase(live_, &c);
}

void PhysicsScene::Sync(Collider2D& c) { Place(c, c.GetTransform().WorldVersion(), true); }

void PhysicsScene::Place(Collider2D& c, std::uint64_t version, bool checkShape) {
  ColliderShape& s = *c.shape_;
  const std::uint64_t key = checkShape || s.worldVersion == 0 ? c.ShapeKey() : s.shapeKey;
  if (version == s.worldVersion && key == s.shapeKey && s.worldVersion != 0) return;
  const Transform& t = c.GetTransform();
  const Vector3 lossy = t.LossyScale();
  const Vector2 scale{lossy.x, lossy.y};
  if (key != s.shapeKey || !(scale == s.scale) || s.worldVersion == 0) {
    c.BuildShape(s, scale);
    s.shapeKey = key;
    s.scale = scale;
  }
  const Vector3 p = t.Position();
  s.xf.Set(b2Vec2(p.x, p.y), t.RotationZ() * Mathf::Deg2Rad);
  s.worldVersion = version;
  if (s.proxy != -1) tree_.MoveProxy(s.proxy, s.Aabb(), b2Vec2_zero);
}

void PhysicsScene::SyncAll() {
  const std::uint64_t frame = Time::FrameCount();
  const bool checkShapes = frame != shapesCheckedFrame_;
  shapesCheckedFrame_ = frame;
  for (Collider2D* c : live_) {
    const std::uint64_t version = c->GetTransform().WorldVersion();
    if (checkShapes || version != c->shape_->worldVersion) Place(*c, version, checkShapes);
  }
}

void PhysicsScene::Overlaps(const b2Shape& shape, const b2Transform& xf, const Collider2D* self,
                            std::vector<Collider2D*>& out) {
  out.clear();
  SyncAll();
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  Query(box, [&](Collider2D* c) {
    if (c == self || !c->TakesPart()) return;
    const ColliderShape& s = *c->shape_;
    if (s.empty) return;
    if (b2TestOverlap(&shape, 0, &s.Shape(), 0, xf, s.xf)) out.push_back(c);
  });
  // Oldest first: component serial numbers grow with creation.
  std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->Id().serial < b->Id().serial; });
}

}  // namespace engine
