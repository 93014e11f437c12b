#include "engine/physics/Collider2D.h"

#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {
namespace {

std::uint64_t Mix(std::uint64_t h, float v) {
  h ^= std::bit_cast<std::uint32_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Polygons are kept without Box2D's skin, so overlaps and separations are exact. A polygon without
// area (Box2D cannot hull it) is kept as an empty shape that finds nothing.
void SetPolygon(ColliderShape& s, const b2Vec2* points, int count) {
  s.isCircle = false;
  float twiceArea = 0;
  for (int i = 0; i < count; ++i) twiceArea += b2Cross(points[i], points[(i + 1) % count]);
  s.empty = count < 3 || std::fabs(twiceArea) < 1e-4f;
  if (s.empty) {
    s.polygon.SetAsBox(1e-3f, 1e-3f);
  } else {
    s.polygon.Set(points, count);
  }
  s.polygon.m_radius = 0;
}

}  // namespace

Collider2D::Collider2D() : shape_(std::make_unique<ColliderShape>()) {}
Collider2D::~Collider2D() = default;

bool Collider2D::TakesPart() const { return shape_->proxy != -1 && IsActiveAndEnabled(); }

Bounds Collider2D::GetBounds() const {
  auto& self = const_cast<Collider2D&>(*this);
  PhysicsScene::Get().Sync(self);
  const b2AABB box = shape_->Aabb();
  const b2Vec2 c = box.GetCenter(), e = box.GetExtents();
  return {{c.x, c.y}, {e.x, e.y}};
}

void Collider2D::Configure(ComponentConfig& config) { config.Field("offset", offset); }

void Collider2D::OnEnable() { PhysicsScene::Get().Add(*this); }
void Collider2D::OnDisable() { PhysicsScene::Get().Remove(*this); }
void Collider2D::OnDestroy() { PhysicsScene::Get().Remove(*this); }

void BoxCollider2D::Configure(ComponentConfig& config) {
  Collider2D::Configure(config);
  config.Field("size", size);
}

void BoxCollider2D::BuildShape(ColliderShape& s, Vector2 scale) const {
  const float hx = std::fabs(size.x * scale.x) / 2, hy = std::fabs(size.y * scale.y) / 2;
  const b2Vec2 c(offset.x * scale.x, offset.y * scale.y);
  const b2Vec2 points[4] = {c + b2Vec2(-hx, -hy), c + b2Vec2(hx, -hy), c + b2Vec2(hx, hy), c + b2Vec2(-hx, hy)};
  SetPolygon(s, points, 4);
}

std::uint64_t BoxCollider2D::ShapeKey() const { return Mix(Mix(Mix(Mix(1, size.x), size.y), offset.x), offset.y); }

void CircleCollider2D::Configure(ComponentConfig& config) {
  Collider2D::Configure(config);
  config.Field("radius", radius);
}

void CircleCollider2D::BuildShape(ColliderShape& s, Vector2 scale) const {
  s.isCircle = true;
  s.empty = radius == 0;
  s.circle.m_radius = std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
  s.circle.m_p.Set(offset.x * scale.x, offset.y * scale.y);
}

std::uint64_t CircleCollider2D::ShapeKey() const { return Mix(Mix(Mix(2, radius), offset.x), offset.y); }

void PolygonCollider2D::Configure(ComponentConfig& config) {
  Collider2D::Configure(config);
  if (!config.Has("points")) return;
  const auto& list = config.At("points");
  if (!list.is_array() || list.size() < 3 || list.size() > b2_maxPolygonVertices)
    config.Fail("points", "expected 3 to 8 [x, y] points");
  points.clear();
  for (const auto& p : list) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) config.Fail("points", "expected [x, y] points");
    points.push_back({p[0].get<float>(), p[1].get<float>()});
  }
}

void PolygonCollider2D::BuildShape(ColliderShape& s, Vector2 scale) const {
  b2Vec2 pts[b2_maxPolygonVertices];
  const int count = static_cast<int>(std::min<std::size_t>(points.size(), b2_maxPolygonVertices));
  for (int i = 0; i < count; ++i)
    pts[i].Set((points[static_cast<std::size_t>(i)].x + offset.x) * scale.x, (points[static_cast<std::size_t>(i)].y + offset.y) * scale.y);
  SetPolygon(s, pts, count);
}

std::uint64_t PolygonCollider2D::ShapeKey() const {
  std::uint64_t h = Mix(Mix(3, offset.x), offset.y);
  for (Vector2 p : points) h = Mix(Mix(h, p.x), p.y);
  return h;
}

void Rigidbody2D::Configure(ComponentConfig& config) { config.Field("velocity", velocity); }

void Rigidbody2D::FixedUpdate() {
  GetTransform().Translate(Vector3(velocity * Time::DeltaTime()), Space::World);
}

}  // namespace engine
