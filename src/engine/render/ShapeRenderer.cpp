/*
 * Moves a sprite's look between the component's own fields and the VectorShape form that its
 * layers use. Configure goes through that form to read data, Sprite produces it for drawing, and
 * LookHash digests the same fields without building it. A new look field therefore has to be added
 * to all three. WorldOutline stands apart and gives just the geometry of the shape itself.
 */
#include "engine/render/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/LookHasher.h"
#include "engine/render/VectorShapeReader.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {

void ShapeRenderer::Configure(ComponentConfig& config) {
  // Starting from the current look means that what the readers leave untouched is copied back
  // unchanged. This is a copy, since the temporary sprite is gone after this statement.
  VectorShape own = Sprite().front();
  VectorShapeReader::ReadGeometry(config, own);
  VectorShapeReader::ReadLook(config, own);
  shape = own.kind;
  size = own.size;
  radius = own.radius;
  cornerRadius = own.cornerRadius;
  points = own.points;
  offset = own.offset;
  fill = own.fill;
  outlineColor = own.outlineColor;
  outlineWidth = own.outlineWidth;
  highlight = own.highlight;
  config.Field("color", color);
  config.Field("sortingOrder", sortingOrder);
  if (config.Has("layers")) {
    const DataNode list = config.At("layers");
    if (!list.IsArray()) config.Fail("layers", "expected a list of shapes");
    // A given list replaces the earlier layers, and an empty one removes them; without the field
    // they stay.
    layers.clear();
    for (std::size_t i = 0; i < list.Size(); ++i) {
      ComponentConfig layer(list[i], config.Resolver(), config.Where() + ", layer " + std::to_string(i));
      if (!list[i].IsObject()) layer.Fail("layers", "expected a shape object");
      layers.push_back(VectorShapeReader::ReadLayer(layer));
    }
  }
}

VectorSprite ShapeRenderer::Sprite() const {
  VectorSprite sprite;
  Sprite(sprite);
  return sprite;
}

void ShapeRenderer::Sprite(VectorSprite& out) const {
  // Resizing keeps the shapes already in `out`, so the assignments below can reuse their point
  // storage. Two layers make three shapes, with the component's own at index 0.
  out.resize(1 + layers.size());
  VectorShape& own = out.front();
  own.kind = shape;
  own.size = size;
  own.radius = radius;
  own.cornerRadius = cornerRadius;
  own.points = points;
  own.offset = offset;
  own.fill = fill;
  own.outlineColor = outlineColor;
  own.outlineWidth = outlineWidth;
  own.highlight = highlight;
  std::copy(layers.begin(), layers.end(), out.begin() + 1);
}

// Tint and sorting order are left out on purpose, so a fading sprite keeps its key. A look field
// missing here would let two different looks share one texture.
std::uint64_t ShapeRenderer::LookHash() const {
  LookHasher h;
  h.Add(static_cast<std::uint64_t>(shape));
  h.Add(size);
  h.Add(radius);
  h.Add(cornerRadius);
  h.Add(points);
  h.Add(offset);
  h.Add(fill);
  h.Add(outlineColor);
  h.Add(outlineWidth);
  h.Add(highlight);
  h.Add(static_cast<std::uint64_t>(layers.size()));
  for (const VectorShape& layer : layers) h.Add(layer);
  return h.Value();
}

void ShapeRenderer::WorldOutline(std::vector<Vector2>& out) const {
  out.clear();
  const Transform& t = GetTransform();
  // The offset is added before the transform, so it turns and scales with the object.
  auto add = [&](Vector2 local) { out.push_back(t.TransformPoint(Vector3(local + offset)).XY()); };
  switch (shape) {
    case Shape::Box: {
      // Corners lie half the size from the centre: a size of 2 by 1 gives x of ±1 and y of ±0.5.
      // The corner radius plays no part, so a rounded box has a square outline here.
      const Vector2 h = size / 2;
      add({-h.x, -h.y});
      add({h.x, -h.y});
      add({h.x, h.y});
      add({-h.x, h.y});
      break;
    }
    case Shape::Circle:
      for (int i = 0; i < 32; ++i) {
        // Steps of 1/32 turn start at (radius, 0); i = 8 is a quarter turn, at about (0, radius).
        // The first point is not repeated at the end.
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
