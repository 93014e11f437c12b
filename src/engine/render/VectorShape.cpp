/*
 * Finds the upright box around a turned shape by turning its corners, centre or points and
 * widening each by half the outline.
 */
#include "engine/render/VectorShape.h"

#include <algorithm>
#include <limits>

namespace engine {

void VectorShape::Bounds(Vector2& min, Vector2& max, float turnDegrees) const {
  const float a = turnDegrees * Mathf::Deg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  auto turn = [&](Vector2 p) { return Vector2{p.x * c - p.y * s, p.x * s + p.y * c}; };
  // The limits start inside out, so the first point added replaces both.
  min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  max = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  auto add = [&](Vector2 p, float reach) {
    min = {std::min(min.x, p.x - reach), std::min(min.y, p.y - reach)};
    max = {std::max(max.x, p.x + reach), std::max(max.y, p.y + reach)};
  };
  // A mitred corner could reach further than half the line's width; the rasteriser joins round.
  const float half = outlineWidth / 2;
  switch (kind) {
    // A 2 by 2 box turned by 45 degrees spans about 2.83 each way. Rounded corners count as square
    // ones, so the bounds may be larger than the shape but not smaller.
    case Kind::Box: {
      const Vector2 h = size / 2;
      for (Vector2 corner : {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}})
        add(turn(offset + corner), half);
      break;
    }
    case Kind::Circle:
      add(turn(offset), std::fabs(radius) + half);
      break;
    case Kind::Polygon:
      for (Vector2 p : points) add(turn(p + offset), half);
      // Without this, an empty polygon would leave the limits inside out.
      if (points.empty()) add(turn(offset), half);
      break;
  }
}

}  // namespace engine
