#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/ShapeMath.h"

namespace engine {
namespace {

// Query shapes are built directly in world coordinates, so their placement must change nothing; a
// default b2Transform is uninitialised.
b2Transform Identity() {
  b2Transform xf;
  xf.SetIdentity();
  return xf;
}

// The scene of the current world, brought up to date; nullptr when no collider lives there.
detail::PhysicsScene* CurrentScene() {
  detail::PhysicsScene* scene = detail::PhysicsScene::Find(World::Current());
  if (scene) scene->SyncAll();
  return scene;
}

// Both colliders up to date and found by queries, in the same world.
bool Comparable(detail::ColliderBody& a, detail::ColliderBody& b) {
  // Live bodies hold a scene, and there is one per world, so equal pointers mean the same world.
  // InQueries is read after both syncs, as a sync can add or drop a proxy.
  if (!a.IsLive() || !b.IsLive() || a.Scene() != b.Scene()) return false;
  a.Sync();
  b.Sync();
  return a.InQueries() && b.InQueries();
}

}  // namespace

void Physics2D::OverlapCircleAll(Vector2 point, float radius, std::vector<Collider2D*>& results) {
  results.clear();
  detail::PhysicsScene* scene = CurrentScene();
  if (!scene) return;
  // A negative radius counts as 0, which makes the query a point test.
  const float r = std::max(radius, 0.0f);
  b2CircleShape circle;
  circle.m_p.Set(point.x, point.y);
  circle.m_radius = r;
  b2AABB bounds;
  bounds.lowerBound.Set(point.x - r, point.y - r);
  bounds.upperBound.Set(point.x + r, point.y + r);
  scene->Overlap({&circle, Identity()}, bounds, nullptr, results);
}

void Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, std::vector<Collider2D*>& results) {
  results.clear();
  detail::PhysicsScene* scene = CurrentScene();
  if (!scene) return;
  const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
  b2PolygonShape box;
  detail::MakeUprightBox(hx, hy, center, box);
  b2AABB bounds;
  bounds.lowerBound.Set(center.x - hx, center.y - hy);
  bounds.upperBound.Set(center.x + hx, center.y + hy);
  scene->Overlap({&box, Identity()}, bounds, nullptr, results);
}

void Physics2D::OverlapCollider(const Collider2D& collider, std::vector<Collider2D*>& results) {
  results.clear();
  detail::ColliderBody& body = collider.Body();
  if (!body.IsLive()) return;
  detail::PhysicsScene* scene = body.Scene();
  scene->SyncAll();
  if (body.IsStale()) body.Sync();
  if (!body.InQueries()) return;
  scene->Overlap(body.Placed(), body.WorldBounds(), &collider, results);
}

void Physics2D::OverlapAny(std::span<const Collider2D* const> colliders, bool (*counts)(const Collider2D&),
                           std::vector<bool>& found) {
  found.assign(colliders.size(), false);
  // The looks change nothing: a scene brought up to date stays so until the next one's turn.
  detail::PhysicsScene* synced = nullptr;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    detail::ColliderBody& body = colliders[i]->Body();
    if (!body.IsLive()) continue;
    if (body.Scene() != synced) {
      synced = body.Scene();
      synced->SyncAll();
    }
    // A collider that moved within its room is brought up to date only when it is asked about.
    if (body.IsStale()) body.Sync();
    // Most look in vain: only a find is written (a bit's write reads its word first).
    if (body.InQueries() && synced->OverlapsAny(body, counts)) found[i] = true;
  }
}

ColliderDistance2D Physics2D::Distance(const Collider2D& a, const Collider2D& b) {
  ColliderDistance2D d;
  detail::ColliderBody& ba = a.Body();
  detail::ColliderBody& bb = b.Body();
  if (!Comparable(ba, bb)) return d;
  d.isValid = true;
  const detail::PlacedShape sa = ba.Placed(), sb = bb.Placed();
  const detail::ShapeGap gap = detail::Gap(sa, sb);
  // A gap this small says nothing about depth, so the minimum translation supplies points, normal
  // and distance instead.
  if (gap.distance < detail::kTouchDistance) {
    const detail::Translation t = detail::MinimumTranslation(sa, sb);
    d.isOverlapped = true;
    d.pointA = t.pointA;
    d.pointB = t.pointB;
    d.normal = t.normal;
    // Depth 0.25 is reported as -0.25; a slightly negative depth, from shapes that barely touch,
    // becomes 0.
    d.distance = -std::max(t.depth, 0.0f);
    return d;
  }
  d.pointA = gap.pointA;
  d.pointB = gap.pointB;
  d.distance = gap.distance;
  const Vector2 between = gap.pointB - gap.pointA;
  const float length = between.Magnitude();
  // Nearest points a hair apart may round to the same float far from the origin; the most
  // separating direction of the two shapes then stands in.
  d.normal = length > 0 ? between / length : detail::MinimumTranslation(sa, sb).normal;
  return d;
}

void Physics2D::ReserveResults(std::vector<Collider2D*>& results) {
  const detail::PhysicsScene* scene = detail::PhysicsScene::Find(World::Current());
  // Matches the room Overlap asks for. With no scene yet, it uses the capacity a new scene
  // reserves for its live list.
  results.reserve(scene ? scene->ResultRoom() : detail::PhysicsScene::kLiveReserve);
}

bool Physics2D::IsTouching(const Collider2D& a, const Collider2D& b) {
  detail::ColliderBody& ba = a.Body();
  detail::ColliderBody& bb = b.Body();
  return Comparable(ba, bb) && detail::Overlaps(ba.Placed(), bb.Placed());
}

}  // namespace engine
