#pragma once

// Internal to the physics layer: the exact shape tests behind the queries. Box2D stays out of the
// public headers; only the physics sources include this one.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine::detail {

// A Box2D shape in its body frame and the body's place in the world.
struct PlacedShape {
  const b2Shape* shape = nullptr;
  b2Transform xf;
};

// Shapes nearer than this count as touching, as in Box2D's own overlap test: a gap the distance
// computation cannot tell from zero is no gap.
inline constexpr float kTouchDistance = 10.0f * b2_epsilon;

struct ShapeGap {
  float distance = 0;  // 0 when the shapes overlap
  Vector2 pointA{};    // nearest points, on A and on B
  Vector2 pointB{};
};

ShapeGap Gap(const PlacedShape& a, const PlacedShape& b);
bool Overlaps(const PlacedShape& a, const PlacedShape& b);

// The shortest move of B out of A, for shapes that overlap. `depth` is the length of that move
// (0 for shapes that only touch); `normal` its direction. pointB lies on B and pointA on A's
// boundary moved out along the normal by a small extra push, so that pointA - pointB is the move
// plus the push: after it the overlap test reports the shapes apart. For shapes that are apart the
// depth is negative (minus the gap along the normal) and the normal is the most separating
// direction.
struct Translation {
  Vector2 normal{};
  float depth = 0;
  Vector2 pointA{};
  Vector2 pointB{};
};

Translation MinimumTranslation(const PlacedShape& a, const PlacedShape& b);

// The extra push beyond the exact depth. A float position near `magnitude` is only known to a few
// units of its last place, so the push grows with the coordinates to stay clear of rounding.
float ExtraPush(float magnitude);

// Builds a convex polygon from up to b2_maxPolygonVertices points (their convex hull, counter-
// clockwise, exact: no skin radius). Returns false when the points enclose no area, leaving `out`
// untouched.
bool MakeConvexPolygon(const Vector2* points, int count, b2PolygonShape& out);

// An upright box of half-extents hx, hy about `center`, exact (no skin radius): the same corners
// and normals as b2PolygonShape::SetAsBox at angle 0, without working out the sine and cosine of
// that angle on every query and re-sync.
void MakeUprightBox(float hx, float hy, Vector2 center, b2PolygonShape& out);

// Whether every point is a corner of the hull or lies on one of its edges.
bool IsConvex(const Vector2* points, int count);

}  // namespace engine::detail
