/*
 * Reads a vector shape from data fields: geometry first, then fill, outline and gloss. ReadLayer
 * runs both steps on a new shape, and their order matters because ReadGradient derives its default
 * line or circle from the geometry already in the shape. Values that break a rule are reported
 * through config.Fail under the field's name.
 */
#include "engine/render/VectorShapeReader.h"

#include <algorithm>
#include <string>

#include "engine/scene/ComponentConfig.h"
#include "engine/scene/ShownValue.h"

namespace engine {
namespace {

Paint ReadGradient(ComponentConfig& outer, const DataNode fields, const VectorShape& shape) {
  ComponentConfig config(fields, outer.Resolver(), outer.Where() + ", field 'fill'");
  std::string kind;
  config.Field("gradient", kind);
  Paint paint;
  Vector2 min, max;
  // The outline is left out so that the default gradient spans the filled area, whatever line
  // width the shape carries.
  VectorShape bare = shape;
  bare.outlineWidth = 0;
  bare.Bounds(min, max);
  const Vector2 middle = (min + max) / 2;
  if (kind == "linear") {
    paint.kind = Paint::Kind::Linear;
    // The default runs from top to bottom, y being up: a 2 by 4 box centred on the origin gives
    // (0, 2) to (0, -2).
    paint.from = {middle.x, max.y};
    paint.to = {middle.x, min.y};
    config.Field("from", paint.from);
    config.Field("to", paint.to);
  } else if (kind == "radial") {
    paint.kind = Paint::Kind::Radial;
    paint.center = middle;
    // Half the longer side, so the same 2 by 4 box gives 2 and its corners lie beyond the last
    // stop.
    paint.radius = std::max(max.x - min.x, max.y - min.y) / 2;
    config.Field("center", paint.center);
    config.Field("radius", paint.radius);
    // Written as a negation so that NaN is refused as well as zero and negative values.
    if (!(paint.radius > 0)) config.Fail("radius", "expected a radius above 0");
  } else {
    config.Fail("gradient", "expected \"linear\" or \"radial\"");
  }
  if (!config.Has("stops")) config.Fail("stops", "a gradient needs at least two [offset, colour] stops");
  const DataNode stops = config.At("stops");
  if (!stops.IsArray() || stops.Size() < 2)
    config.Fail("stops", "expected at least two [offset, colour] stops");
  float previous = 0;
  for (const DataNode entry : stops) {
    if (!entry.IsArray() || entry.Size() != 2 || !entry[0].IsNumber())
      config.Fail("stops", "expected [offset, colour], got " + ShownValue(entry));
    // A colour is read the same way as any colour field, and its errors name it as one.
    const ComponentConfig stopConfig(DataNode(), outer.Resolver(), config.Where() + ", field 'stops'");
    Paint::Stop stop;
    stop.offset = entry[0].Float();
    stop.color = stopConfig.ColorValue("color", entry[1]);
    // With `previous` starting at 0, a negative first offset is refused. Equal neighbours pass and
    // make a hard colour edge: 0, 0.5, 0.5, 1 is accepted, while 0, 0.6, 0.4 fails at 0.4.
    if (stop.offset < previous || stop.offset > 1)
      config.Fail("stops", "offsets must rise from 0 to 1, got " + ShownValue(entry[0]));
    previous = stop.offset;
    paint.stops.push_back(stop);
  }
  // `from` and `to` are read only for a linear gradient, `center` and `radius` only for a radial
  // one, so a field of the other kind is still unread at this point.
  config.CheckAllRead();
  return paint;
}

}  // namespace

void VectorShapeReader::ReadGeometry(ComponentConfig& config, VectorShape& shape) {
  if (config.Has("shape")) {
    std::string s;
    config.Field("shape", s);
    if (s == "box") shape.kind = VectorShape::Kind::Box;
    else if (s == "circle") shape.kind = VectorShape::Kind::Circle;
    else if (s == "polygon") shape.kind = VectorShape::Kind::Polygon;
    else config.Fail("shape", "expected \"box\", \"circle\" or \"polygon\"");
  }
  config.Field("size", shape.size);
  config.Field("radius", shape.radius);
  config.Field("cornerRadius", shape.cornerRadius);
  if (shape.cornerRadius < 0) config.Fail("cornerRadius", "expected 0 or more");
  config.Field("offset", shape.offset);
  if (config.Has("points")) {
    const DataNode list = config.At("points");
    if (!list.IsArray() || list.Size() < 3) config.Fail("points", "expected at least three [x, y] points");
    // A given list replaces the points the shape came with instead of adding to them.
    shape.points.clear();
    for (const DataNode p : list) {
      if (!p.IsArray() || p.Size() != 2 || !p[0].IsNumber() || !p[1].IsNumber())
        config.Fail("points", "expected [x, y] points");
      shape.points.push_back({config.Number("points", p[0]), config.Number("points", p[1])});
    }
  }
  // Tests the shape rather than the field, so points it held before the call count as well.
  if (shape.kind == VectorShape::Kind::Polygon && shape.points.size() < 3)
    config.Fail("points", "a polygon needs at least three [x, y] points");
}

void VectorShapeReader::ReadLook(ComponentConfig& config, VectorShape& shape) {
  if (config.Has("fill")) {
    const DataNode fill = config.At("fill");
    // An object is taken as a gradient, and any other value is read as a plain colour.
    if (fill.IsObject()) {
      shape.fill = ReadGradient(config, fill, shape);
    } else {
      shape.fill = Paint::Solid(config.ColorValue("fill", fill));
    }
  }
  if (config.Has("outline")) {
    ComponentConfig outline(config.At("outline"), config.Resolver(), config.Where() + ", field 'outline'");
    if (!config.At("outline").IsObject()) config.Fail("outline", "expected {\"color\": ..., \"width\": ...}");
    outline.Field("color", shape.outlineColor);
    outline.Field("width", shape.outlineWidth);
    if (shape.outlineWidth < 0) outline.Fail("width", "expected 0 or more");
    outline.CheckAllRead();
  }
  config.Field("highlight", shape.highlight);
  if (shape.highlight < 0 || shape.highlight > 1) config.Fail("highlight", "expected a value from 0 to 1");
}

VectorShape VectorShapeReader::ReadLayer(ComponentConfig& config) {
  VectorShape shape;
  ReadGeometry(config, shape);
  ReadLook(config, shape);
  // Has to follow both readers, since each reads only its own part of the fields and the other's
  // would still be unread.
  config.CheckAllRead();
  return shape;
}

}  // namespace engine
