#pragma once

#include <string_view>

#include "engine/render/VectorShape.h"

namespace engine {

class ComponentConfig;

// Reads vector shapes from data. The fields, all optional:
//   "shape": "box" | "circle" | "polygon", "size": [w, h], "radius": r, "cornerRadius": r (boxes),
//   "points": [[x, y], ...] (three or more), "offset": [x, y],
//   "fill": "#rrggbb[aa]" or a gradient
//       {"gradient": "linear", "from": [x, y], "to": [x, y], "stops": [[0, "#fff"], [1, "#000"]]}
//       {"gradient": "radial", "center": [x, y], "radius": r, "stops": [...]}
//     ("from"/"to" default to the top and bottom middle of the shape, "center" to its middle,
//     "radius" to half its larger side),
//   "outline": {"color": "#rrggbb[aa]", "width": w}, "highlight": 0..1.
class VectorShapeReader {
 public:
  // Shape, size, radius, cornerRadius, points and offset.
  static void ReadGeometry(ComponentConfig& config, VectorShape& shape);
  // Fill, outline and highlight; call after ReadGeometry, since gradient defaults follow the shape.
  static void ReadLook(ComponentConfig& config, VectorShape& shape);
  // Every field above; fails on any other.
  static VectorShape ReadLayer(ComponentConfig& config);
};

}  // namespace engine
