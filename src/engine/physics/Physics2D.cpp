#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>

#include <cmath>
#include <limits>

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {
namespace {

// Moving out of an overlap goes this much further than the exact depth, so that the overlap test
// (which counts a gap below about 1e-6 as touching) reports the two apart afterwards.
constexpr float kExtraPush = 1e-4f;

b2Transform Identity() {
  b2Transform xf;
  xf.SetIdentity();
  return xf;
}

Vector2 V(b2Vec2 v) { return {v.x, v.y}; }

}  // namespace

void Physics2D::OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results) {
  b2CircleShape circle;
  circle.m_radius = std::fabs(radius);
  circle.m_p.Set(point.x, point.y);
  PhysicsScene::Get().Overlaps(circle, Identity(), nullptr, results);
}

void Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, std::vector<Collider2D*>& results) {
  b2PolygonShape box;
  box.SetAsBox(std::fabs(size.x) / 2, std::fabs(size.y) / 2, b2Vec2(center.x, center.y), 0);
  box.m_radius = 0;
  PhysicsScene::Get().Overlaps(box, Identity(), nullptr, results);
}

void Physics2D::OverlapCollider(const Collider2D& collider, std::vector<Collider2D*>& results) {
  results.clear();
  if (!collider.TakesPart()) return;
  PhysicsScene& scene = PhysicsScene::Get();
  scene.Sync(const_cast<Collider2D&>(collider));
  const ColliderShape& s = *collider.shape_;
  scene.Overlaps(s.Shape(), s.xf, &collider, results);
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
  if (!a.TakesPart() || !b.TakesPart()) return false;
  PhysicsScene& scene = PhysicsScene::Get();
  scene.Sync(const_cast<Collider2D&>(a));
  scene.Sync(const_cast<Collider2D&>(b));
  if (a.shape_->empty || b.shape_->empty) return false;
  return b2TestOverlap(&a.shape_->Shape(), 0, &b.shape_->Shape(), 0, a.shape_->xf, b.shape_->xf);
}

ColliderDistance2D Physics2D::Distance(const Collider2D& a, const Collider2D& b) {
  ColliderDistance2D d;
  if (&a == &b) return d;
  PhysicsScene& scene = PhysicsScene::Get();
  scene.Sync(const_cast<Collider2D&>(a));
  scene.Sync(const_cast<Collider2D&>(b));
  const ColliderShape& sa = *a.shape_;
  const ColliderShape& sb = *b.shape_;
  if (sa.empty || sb.empty) return d;
  d.isValid = true;

  if (b2TestOverlap(&sa.Shape(), 0, &sb.Shape(), 0, sa.xf, sb.xf)) {
    // The contact manifold gives the normal from A to B and the depth at each contact point.
    b2Manifold m;
    b2WorldManifold wm;
    bool flip = false;
    if (sa.isCircle && sb.isCircle) {
      b2CollideCircles(&m, &sa.circle, sa.xf, &sb.circle, sb.xf);
    } else if (!sa.isCircle && sb.isCircle) {
      b2CollidePolygonAndCircle(&m, &sa.polygon, sa.xf, &sb.circle, sb.xf);
    } else if (sa.isCircle && !sb.isCircle) {
      b2CollidePolygonAndCircle(&m, &sb.polygon, sb.xf, &sa.circle, sa.xf);
      flip = true;
    } else {
      b2CollidePolygons(&m, &sa.polygon, sa.xf, &sb.polygon, sb.xf);
    }
    if (m.pointCount > 0) {
      if (flip) wm.Initialize(&m, sb.xf, sb.Shape().m_radius, sa.xf, sa.Shape().m_radius);
      else wm.Initialize(&m, sa.xf, sa.Shape().m_radius, sb.xf, sb.Shape().m_radius);
      b2Vec2 normal = flip ? -wm.normal : wm.normal;
      int deepest = 0;
      for (int i = 1; i < m.pointCount; ++i)
        if (wm.separations[i] < wm.separations[deepest]) deepest = i;
      const float depth = std::min(0.0f, wm.separations[deepest]);
      const b2Vec2 mid = wm.points[deepest];
      // pointA - pointB is the translation that takes B out of A.
      const b2Vec2 pointB = mid + (0.5f * depth) * normal;
      const b2Vec2 pointA = mid - (0.5f * depth - kExtraPush) * normal;
      d.isOverlapped = true;
      d.pointA = V(pointA);
      d.pointB = V(pointB);
      d.normal = V(normal);
      d.distance = depth;
      return d;
    }
  }

  b2DistanceProxy pa, pb;
  pa.Set(&sa.Shape(), 0);
  pb.Set(&sb.Shape(), 0);
  b2DistanceInput in;
  in.proxyA = pa;
  in.proxyB = pb;
  in.transformA = sa.xf;
  in.transformB = sb.xf;
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  d.pointA = V(out.pointA);
  d.pointB = V(out.pointB);
  d.distance = out.distance;
  const Vector2 between = d.pointB - d.pointA;
  d.normal = between.Magnitude() > 0 ? between.Normalized() : Vector2{};
  d.isOverlapped = false;
  return d;
}

}  // namespace engine
