#include "engine/render/VectorShape.h"

#include <algorithm>
#include <limits>

namespace engine {

void VectorShape::Bounds(Vector2& min, Vector2& max) const {
  switch (kind) {
    case Kind::Box:
      min = offset - size / 2;
      max = offset + size / 2;
      break;
    case Kind::Circle:
      min = offset - Vector2{radius, radius};
      max = offset + Vector2{radius, radius};
      break;
    case Kind::Polygon:
      if (points.empty()) {
        min = max = offset;
        break;
      }
      min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
      max = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
      for (Vector2 p : points) {
        min = {std::min(min.x, p.x + offset.x), std::min(min.y, p.y + offset.y)};
        max = {std::max(max.x, p.x + offset.x), std::max(max.y, p.y + offset.y)};
      }
      break;
  }
  // A mitred corner can reach further than half the width; round joins keep to it.
  const float half = outlineWidth / 2;
  min -= Vector2{half, half};
  max += Vector2{half, half};
}

}  // namespace engine
