/*
 * Connects the collider components to their ColliderBody, which holds the built shape and its
 * place in the physics scene. Lifecycle events attach, enter, leave and detach the body, while
 * questions about the shape sync it first so that they see the current transform and fields. The
 * Configure methods write data into the editable fields and report bad values through the config.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/ColliderBody.h"
#include "engine/physics/ShapeMath.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/scene/ShownValue.h"

namespace engine {
namespace {

// Starts at 1. The counter is unguarded, so colliders must be made on one thread at a time.
std::uint64_t NextCreationOrder() {
  static std::uint64_t next = 0;
  return ++next;
}

void CheckNotNegative(ComponentConfig& config, std::string_view field, float value) {
  if (value < 0) config.Fail(field, "must not be negative");
}

}  // namespace

Collider2D::Collider2D(Shape shape)
    : body_(std::make_unique<detail::ColliderBody>(*this, shape)), creationOrder_(NextCreationOrder()) {}

// Defined here because ColliderBody is an incomplete type in the header.
Collider2D::~Collider2D() = default;

Bounds Collider2D::GetBounds() const {
  body_->Sync();
  const b2AABB& box = body_->WorldBounds();
  // Bounds takes a centre and half sizes: a box from (1, 2) to (5, 4) gives (3, 3) and (2, 1).
  const b2Vec2 c = box.GetCenter(), e = box.GetExtents();
  return {{c.x, c.y}, {e.x, e.y}};
}

bool Collider2D::TakesPart() const {
  if (!body_->IsLive()) return false;
  // A live collider can still have lost its shape through a new scale or edited points, so the
  // body is synced before it is asked.
  body_->Sync();
  return body_->InQueries();
}

const std::string& Collider2D::Tag() const { return GetGameObject().Tag(); }

bool Collider2D::CompareTag(std::string_view tag) const { return GetGameObject().CompareTag(tag); }

void Collider2D::Configure(ComponentConfig& config) { config.Field("offset", offset.Edit()); }

void Collider2D::Awake() { body_->Attach(); }
void Collider2D::OnEnable() { body_->Enter(); }
void Collider2D::OnDisable() { body_->Leave(); }
void Collider2D::OnDestroy() { body_->Detach(); }

void BoxCollider2D::Configure(ComponentConfig& config) {
  Collider2D::Configure(config);
  config.Field("size", size.Edit());
  // The smaller side stands for both: (2, -1) fails on -1, while 0 is accepted.
  CheckNotNegative(config, "size", std::min(size.Get().x, size.Get().y));
}

void CircleCollider2D::Configure(ComponentConfig& config) {
  Collider2D::Configure(config);
  config.Field("radius", radius.Edit());
  CheckNotNegative(config, "radius", radius);
}

void PolygonCollider2D::Configure(ComponentConfig& config) {
  Collider2D::Configure(config);
  // Without the key, the points already set stay as they are.
  if (!config.Has("points")) return;
  const DataNode list = config.At("points");
  if (!list.IsArray() || list.Size() < 3 || list.Size() > kMaxPoints)
    config.Fail("points", "expected 3 to 8 points [[x, y], ...], got " + ShownValue(list));
  std::vector<Vector2>& read = points.Edit();
  // This is the field itself, so configuring again replaces the old points instead of adding to
  // them.
  read.clear();
  for (const DataNode p : list) {
    if (!p.IsArray() || p.Size() != 2 || !p[0].IsNumber() || !p[1].IsNumber())
      config.Fail("points", "expected a point [x, y], got " + ShownValue(p));
    read.push_back({config.Number("points", p[0]), config.Number("points", p[1])});
  }
  const int count = static_cast<int>(read.size());
  b2PolygonShape probe;
  // The probe is thrown away; the body builds its own polygon from the scaled points.
  if (!detail::MakeConvexPolygon(read.data(), count, probe)) config.Fail("points", "the points enclose no area");
  if (!detail::IsConvex(read.data(), count)) config.Fail("points", "the outline is not convex");
}

}  // namespace engine
