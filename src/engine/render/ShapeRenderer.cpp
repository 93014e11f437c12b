#include "engine/render/ShapeRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {

void ShapeRenderer::Configure(ComponentConfig& config) {
  if (config.Has("shape")) {
    std::string s;
    config.Field("shape", s);
    if (s == "box") shape = Shape::Box;
    else if (s == "circle") shape = Shape::Circle;
    else if (s == "polygon") shape = Shape::Polygon;
    else config.Fail("shape", "expected \"box\", \"circle\" or \"polygon\"");
  }
  config.Field("size", size);
  config.Field("radius", radius);
  config.Field("offset", offset);
  config.Field("color", color);
  config.Field("sortingOrder", sortingOrder);
  if (config.Has("points")) {
    const auto& list = config.At("points");
    if (!list.is_array() || list.size() < 3) config.Fail("points", "expected at least three [x, y] points");
    points.clear();
    for (const auto& p : list) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        config.Fail("points", "expected [x, y] points");
      points.push_back({config.Number("points", p[0]), config.Number("points", p[1])});
    }
  }
}

void ShapeRenderer::WorldOutline(std::vector<Vector2>& out) const {
  out.clear();
  const Transform& t = GetTransform();
  auto add = [&](Vector2 local) { out.push_back(t.TransformPoint(Vector3(local + offset)).XY()); };
  switch (shape) {
    case Shape::Box: {
      const Vector2 h = size / 2;
      add({-h.x, -h.y});
      add({h.x, -h.y});
      add({h.x, h.y});
      add({-h.x, h.y});
      break;
    }
    case Shape::Circle:
      for (int i = 0; i < 32; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 32;
        add({radius * std::cos(a), radius * std::sin(a)});
      }
      break;
    case Shape::Polygon:
      for (Vector2 p : points) add(p);
      break;
  }
}

}  // namespace engine
