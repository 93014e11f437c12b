#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// How a vector shape is filled. Gradient coordinates are in the shape's local units (y up), like
// its points.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  struct Stop {
    float offset = 0;  // 0..1 along the gradient
    Color color;
  };

  Kind kind = Kind::Solid;
  Color color;                // Solid
  Vector2 from{}, to{};       // Linear: the line the stops are spread along
  Vector2 center{};           // Radial: stops spread from `center` (offset 0) to `radius` (offset 1)
  float radius = 0;
  std::vector<Stop> stops;    // Linear and Radial, in increasing offset

  static Paint Solid(Color c) {
    Paint p;
    p.color = c;
    return p;
  }
};

// One shape of a sprite: a box (rounded when `cornerRadius` > 0), a circle or a polygon of
// `points` (any simple polygon), moved by `offset`, all in local units with y up.
struct VectorShape {
  enum class Kind { Box, Circle, Polygon };

  Kind kind = Kind::Box;
  Vector2 size{1, 1};
  float radius = 0.5f;
  float cornerRadius = 0;
  std::vector<Vector2> points;
  Vector2 offset{};
  Paint fill;
  // A line along the edge, centred on it; none when `outlineWidth` is 0.
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;
  // A gloss over the upper half: white at this opacity along the top edge, fading out at the
  // middle. 0 is none.
  float highlight = 0;

  // Bounds in local units, the outline included, of the shape turned by `turnDegrees`
  // counter-clockwise about the local origin.
  void Bounds(Vector2& min, Vector2& max, float turnDegrees = 0) const;
};

// A sprite: shapes painted in order, the later over the earlier.
using VectorSprite = std::vector<VectorShape>;

}  // namespace engine
