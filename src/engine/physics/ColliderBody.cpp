#include "engine/physics/ColliderBody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsScene.h"

namespace engine::detail {
namespace {

// How far a collider may move from where its entry's fat bounds were made before it needs new ones.
// A collider starts with little room, which keeps the queries' searches narrow among colliders that
// stand still, and has it doubled each time it leaves its fat bounds, up to the most: an obstacle
// that sways by up to that much each way soon keeps its entry for good.
constexpr float kFirstRoom = 1.0f / 32;
constexpr float kMostRoom = 0.5f;

// Far more than the rounding of a shape's bounds worked out two ways (shifted, or anew from the
// moved transform) along an axis whose coordinates are `a` and `b`.
float Rounding(float a, float b) { return 1e-6f * (std::fabs(a) + std::fabs(b)) + 1e-5f; }

// `inner` lies inside `outer`; false for any NaN.
bool Holds(const b2AABB& outer, const b2AABB& inner, float roomX = 0, float roomY = 0) {
  return inner.lowerBound.x - roomX >= outer.lowerBound.x && inner.lowerBound.y - roomY >= outer.lowerBound.y &&
         inner.upperBound.x + roomX <= outer.upperBound.x && inner.upperBound.y + roomY <= outer.upperBound.y;
}

b2AABB Around(b2Vec2 centre, float reach) {
  b2AABB box;
  box.lowerBound.Set(centre.x - reach, centre.y - reach);
  box.upperBound.Set(centre.x + reach, centre.y + reach);
  return box;
}

}  // namespace

ColliderBody::ColliderBody(Collider2D& owner, Collider2D::Shape shape)
    : owner_(owner), kind_(shape), room_(kFirstRoom) {
  xf_.SetIdentity();
  polygon_.m_radius = 0;
  circle_.m_radius = 0;
}

ColliderBody::~ColliderBody() {
  // Normally OnDestroy has detached already; this covers a collider freed without it.
  if (scene_) Detach();
}

void ColliderBody::Attach() {
  if (scene_) return;
  scene_ = &PhysicsScene::Acquire(owner_.GetGameObject().GetWorld());
  owner_.GetGameObject().GetTransform().AddFollower(*this);
}

void ColliderBody::Detach() {
  if (live_) Leave();
  if (!scene_) return;
  PhysicsScene* scene = scene_;
  scene_ = nullptr;
  owner_.GetGameObject().GetTransform().RemoveFollower(*this);
  PhysicsScene::Release(*scene);
}

void ColliderBody::Enter() {
  Attach();
  if (live_) return;
  // Set before Sync, which files a proxy only for a live body.
  live_ = true;
  scene_->AddLive(*this);
  Sync();
  // Sync files the proxy only when something changed since the collider was last live.
  if (proxy_ == kNoProxy) UpdateProxy();
}

void ColliderBody::Leave() {
  if (!live_) return;
  stale_ = false;
  DestroyProxy();
  scene_->RemoveLive(*this);
  live_ = false;
}

bool ColliderBody::ReadFields() {
  const Vector2 offset = owner_.offset;
  bool changed = !(offset == offset_);
  offset_ = offset;
  switch (kind_) {
    case Collider2D::Shape::Box: {
      const Vector2 size = static_cast<const BoxCollider2D&>(owner_).size;
      changed = changed || !(size == size_);
      size_ = size;
      break;
    }
    case Collider2D::Shape::Circle: {
      const float radius = static_cast<const CircleCollider2D&>(owner_).radius;
      changed = changed || radius != radius_;
      radius_ = radius;
      break;
    }
    case Collider2D::Shape::Polygon: {
      const std::vector<Vector2>& points = static_cast<const PolygonCollider2D&>(owner_).points.Get();
      const bool tooMany = points.size() > points_.size();
      const std::size_t n = tooMany ? 0 : points.size();
      // Nine points give n = 0 and the flag set, so nothing is copied past the array. Comparing
      // the flag as well tells nine points from none, which also has n = 0.
      if (tooMany != tooManyPoints_ || n != pointCount_ ||
          !std::equal(points.begin(), points.begin() + n, points_.begin())) {
        changed = true;
        tooManyPoints_ = tooMany;
        pointCount_ = n;
        std::copy(points.begin(), points.begin() + n, points_.begin());
      }
      break;
    }
  }
  return changed;
}

bool ColliderBody::BuildShape() {
  const Vector2 o{offset_.x * scale_.x, offset_.y * scale_.y};
  switch (kind_) {
    case Collider2D::Shape::Box: {
      const float hx = std::fabs(size_.x * scale_.x) / 2, hy = std::fabs(size_.y * scale_.y) / 2;
      MakeUprightBox(hx, hy, o, polygon_);
      return true;
    }
    case Collider2D::Shape::Circle:
      circle_.m_p.Set(o.x, o.y);
      circle_.m_radius = std::fabs(radius_) * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
      return true;
    case Collider2D::Shape::Polygon: {
      if (tooManyPoints_) return false;
      std::array<Vector2, PolygonCollider2D::kMaxPoints> scaled{};
      for (std::size_t i = 0; i < pointCount_; ++i)
        scaled[i] = {(points_[i].x + offset_.x) * scale_.x, (points_[i].y + offset_.y) * scale_.y};
      return MakeConvexPolygon(scaled.data(), static_cast<int>(pointCount_), polygon_);
    }
  }
  return false;
}

void ColliderBody::Sync() {
  const std::uint64_t transforms = Transform::NewestVersion(), edits = ShapeEdits();
  if (synced_ && transforms == transformsSeen_ && edits == editsSeen_) return;
  stale_ = false;
  transformsSeen_ = transforms;
  const GameObject& object = owner_.GetGameObject();
  const Transform& t = object.GetTransform();
  const Transform::WorldValues& pose = t.WorldPose();
  const std::uint64_t version = pose.version;
  const bool fieldsChanged = (!synced_ || edits != editsSeen_) && ReadFields();
  editsSeen_ = edits;
  // The parent is compared too: a re-parented object's version sum could by chance come back to the
  // one it had.
  if (synced_ && !fieldsChanged && version == worldVersion_ && object.Parent() == parent_) return;
  const bool first = !synced_;
  synced_ = true;
  worldVersion_ = version;
  parent_ = object.Parent();

  const Vector2 scale{pose.scale.x, pose.scale.y};
  if (first || fieldsChanged || !(scale == scale_)) {
    scale_ = scale;
    hasShape_ = BuildShape();
    reach_ = hasShape_ ? Reach(*CurrentShape()) : 0;
  }
  if (!first && rotationZ_ != pose.rotationZ) turns_ = true;
  rotationZ_ = pose.rotationZ;
  // The transform's own cosine and sine are those b2Rot::Set works out from the same angle.
  xf_.p.Set(pose.position.x, pose.position.y);
  xf_.q.s = pose.sin;
  xf_.q.c = pose.cos;
  ComputeBounds(t);
  if (live_) UpdateProxy();
}

void ColliderBody::ComputeBounds(const Transform& t) {
  if (hasShape_) {
    CurrentShape()->ComputeAABB(&bounds_, xf_, 0);
  } else {
    const Vector3 c = t.TransformPoint({offset_.x, offset_.y, 0});
    bounds_.lowerBound.Set(c.x, c.y);
    bounds_.upperBound = bounds_.lowerBound;
  }
}

float ColliderBody::Reach(const b2Shape& shape) {
  if (shape.m_type == b2Shape::e_circle) {
    const auto& circle = static_cast<const b2CircleShape&>(shape);
    return circle.m_p.Length() + circle.m_radius;
  }
  const auto& polygon = static_cast<const b2PolygonShape&>(shape);
  float furthest = 0;
  for (int i = 0; i < polygon.m_count; ++i) furthest = std::max(furthest, polygon.m_vertices[i].LengthSquared());
  return std::sqrt(furthest) + polygon.m_radius;
}

const b2Shape* ColliderBody::CurrentShape() const {
  if (kind_ == Collider2D::Shape::Circle) return &circle_;
  return &polygon_;
}

void ColliderBody::UpdateProxy() {
  if (!hasShape_) {
    DestroyProxy();
  } else if (proxy_ == kNoProxy) {
    const b2AABB fat = Fattened();
    proxy_ = scene_->CreateProxy(fat, bounds_, owner_);
  } else if (fatTurns_ == turns_ && Holds(scene_->Fat(proxy_), bounds_)) {
    scene_->SetTight(proxy_, bounds_);
  } else {
    room_ = std::min(2 * room_, kMostRoom);
    scene_->MoveProxy(proxy_, Fattened(), bounds_);
  }
}

b2AABB ColliderBody::Fattened() {
  b2AABB box = bounds_;
  fatTurns_ = turns_;
  if (turns_) box.Combine(Around(xf_.p, reach_ * (1 + 1e-5f)));
  const float x = room_ + Rounding(box.lowerBound.x, box.upperBound.x);
  const float y = room_ + Rounding(box.lowerBound.y, box.upperBound.y);
  box.lowerBound -= b2Vec2(x, y);
  box.upperBound += b2Vec2(x, y);
  return box;
}

// Shifting the bounds by the move gives the shape's bounds up to rounding while it has not turned;
// once it turns, the box of its reach around the new origin holds it at any angle.
bool ColliderBody::TakeChange() {
  if (!live_) return true;  // Enter brings it up to date
  if (proxy_ == kNoProxy || !synced_) return false;
  const GameObject& object = owner_.GetGameObject();
  if (object.Parent() != parent_) return false;
  // An object without a parent has its local values for world values: no need to work them out.
  const Transform& t = object.GetTransform();
  Vector3 position, scale;
  float rotationZ;
  if (!parent_) {
    position = t.LocalPosition();
    scale = t.LocalScale();
    rotationZ = t.LocalEulerAngles().z + 0.0f;
  } else {
    const Transform::WorldValues& pose = t.WorldPose();
    position = pose.position;
    scale = pose.scale;
    rotationZ = pose.rotationZ;
  }
  if (!(Vector2{scale.x, scale.y} == scale_)) return false;
  b2AABB now;
  if (rotationZ == rotationZ_) {
    const b2Vec2 by(position.x - xf_.p.x, position.y - xf_.p.y);
    now.lowerBound = bounds_.lowerBound + by;
    now.upperBound = bounds_.upperBound + by;
  } else if (fatTurns_) {
    now = Around({position.x, position.y}, reach_ * (1 + 1e-5f));
  } else {
    return false;
  }
  const b2AABB& fat = scene_->Fat(proxy_);
  if (!Holds(fat, now, Rounding(fat.lowerBound.x, fat.upperBound.x), Rounding(fat.lowerBound.y, fat.upperBound.y)))
    return false;
  stale_ = true;
  scene_->MarkStale(proxy_);
  return true;
}

void ColliderBody::DestroyProxy() {
  if (proxy_ == kNoProxy) return;
  // The scene may move its last entry into this place and renumber that entry's collider through
  // MovedProxy.
  scene_->DestroyProxy(proxy_);
  proxy_ = kNoProxy;
}

}  // namespace engine::detail
