#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/ShapeField.h"

namespace engine {

namespace detail {
class ColliderBody;
class PhysicsScene;
}  // namespace detail

// A 2D shape on a scene object for the overlap queries. It follows its object's world position,
// z rotation and scale, carries the object's tag, and takes part in queries only while its object is
// active in the hierarchy and it is enabled. The shape's fields may be changed at any time, whole or
// in place through Edit(); the next query sees them.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  ShapeField<Vector2> offset;  // in the object's local frame

  // World axis-aligned bounds of the shape, exact (no skin), where the object is now. A collider
  // whose shape has no area (a polygon scaled to nothing) has empty bounds at its centre.
  Bounds GetBounds() const;

  // Whether queries find the collider now: its object active in the hierarchy, the collider enabled
  // and its shape of some area.
  bool TakesPart() const;

  // The object's tag, read when asked: a tag changed after creation is seen at once.
  const std::string& Tag() const;
  bool CompareTag(std::string_view tag) const;

  // The order colliders were made in, which the queries report them in.
  std::uint64_t CreationOrder() const { return creationOrder_; }

  // Reads "offset" from data.
  void Configure(ComponentConfig& config) override;

 protected:
  enum class Shape { Box, Circle, Polygon };
  explicit Collider2D(Shape shape);

  void Awake() final;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 private:
  friend class Physics2D;
  friend class detail::ColliderBody;
  friend class detail::PhysicsScene;

  detail::ColliderBody& Body() const { return *body_; }

  std::unique_ptr<detail::ColliderBody> body_;
  std::uint64_t creationOrder_;
};

class BoxCollider2D : public Collider2D {
  UPDRAFT_COMPONENT(BoxCollider2D)
 public:
  BoxCollider2D() : Collider2D(Shape::Box) {}

  ShapeField<Vector2> size{Vector2{1, 1}};  // local size, before the object's scale

  // Reads "size" and "offset" from data; a negative size is a data error.
  void Configure(ComponentConfig& config) override;
};

class CircleCollider2D : public Collider2D {
  UPDRAFT_COMPONENT(CircleCollider2D)
 public:
  CircleCollider2D() : Collider2D(Shape::Circle) {}

  ShapeField<float> radius{0.5f};  // scaled by the larger of the object's x and y scale

  // Reads "radius" and "offset" from data; a negative radius is a data error.
  void Configure(ComponentConfig& config) override;
};

// A convex polygon of 3 to 8 points in local coordinates, counter-clockwise or clockwise, moved by
// the offset. Points set from code that enclose no area, or more than 8, leave the collider out of
// every query.
class PolygonCollider2D : public Collider2D {
  UPDRAFT_COMPONENT(PolygonCollider2D)
 public:
  PolygonCollider2D() : Collider2D(Shape::Polygon) {}

  static constexpr std::size_t kMaxPoints = 8;
  ShapeField<std::vector<Vector2>> points;

  // Reads "points" ([[x, y], ...]) and "offset" from data; too few or too many points, points in a
  // line and a dented outline are data errors.
  void Configure(ComponentConfig& config) override;
};

}  // namespace engine
