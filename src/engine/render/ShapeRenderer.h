#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Draws its object as a flat shape in the world: a box of `size`, a circle of `radius` or a convex
// polygon of `points` (local coordinates), turned and scaled with the object. The game's sprites are
// made of these, so no image files are needed.
class ShapeRenderer : public Component {
  UPDRAFT_COMPONENT(ShapeRenderer)
 public:
  enum class Shape { Box, Circle, Polygon };
  Shape shape = Shape::Box;
  Vector2 size{1, 1};
  float radius = 0.5f;
  std::vector<Vector2> points;
  Vector2 offset{};
  Color color{};
  int sortingOrder = 0;

  void Configure(ComponentConfig& config) override;
  // The outline in world coordinates (a circle as a 32-gon).
  void WorldOutline(std::vector<Vector2>& out) const;
};

}  // namespace engine
