/*
 * Draws vector shapes with Cairo, either into a new pixel image or onto a context the caller
 * supplies. Rasterize measures the turned shapes, picks a scale that keeps the image within
 * MaxSide, sets up y-up coordinates and hands over to Paint. Paint goes through the shapes in
 * order, laying down fill, gloss and outline, and builds the path afresh for each step because
 * Cairo's fill and clip consume it.
 */
#include "engine/render/SpriteRasterizer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/CairoPixels.h"

namespace engine {
namespace {

// Replaces the current path of `cr` with the shape's edge. A polygon of fewer than three points
// leaves the path empty, so a fill, stroke or clip that follows yields no pixels.
void ShapePath(cairo_t* cr, const VectorShape& s) {
  cairo_new_path(cr);
  switch (s.kind) {
    case VectorShape::Kind::Box: {
      const float x0 = s.offset.x - s.size.x / 2, x1 = s.offset.x + s.size.x / 2;
      const float y0 = s.offset.y - s.size.y / 2, y1 = s.offset.y + s.size.y / 2;
      // Half the shorter side is the most a corner can take before the arcs overlap: a 4 by 2 box
      // asking for 3 gets 1.
      const float r = std::clamp(s.cornerRadius, 0.0f, std::min(std::fabs(s.size.x), std::fabs(s.size.y)) / 2);
      if (r <= 0) {
        cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        break;
      }
      const double pi = 3.14159265358979323846;
      cairo_arc(cr, x1 - r, y0 + r, r, -pi / 2, 0);
      cairo_arc(cr, x1 - r, y1 - r, r, 0, pi / 2);
      cairo_arc(cr, x0 + r, y1 - r, r, pi / 2, pi);
      cairo_arc(cr, x0 + r, y0 + r, r, pi, 3 * pi / 2);
      cairo_close_path(cr);
      break;
    }
    case VectorShape::Kind::Circle:
      cairo_arc(cr, s.offset.x, s.offset.y, std::fabs(s.radius), 0, 2 * 3.14159265358979323846);
      cairo_close_path(cr);
      break;
    case VectorShape::Kind::Polygon:
      if (s.points.size() < 3) break;
      cairo_move_to(cr, s.points[0].x + s.offset.x, s.points[0].y + s.offset.y);
      for (std::size_t i = 1; i < s.points.size(); ++i)
        cairo_line_to(cr, s.points[i].x + s.offset.x, s.points[i].y + s.offset.y);
      cairo_close_path(cr);
      break;
  }
}

// A source pattern for `paint`; the caller destroys it.
cairo_pattern_t* PatternOf(const Paint& paint) {
  // Stays null for a solid paint and for a gradient without stops; both fall back to the plain
  // colour.
  cairo_pattern_t* pattern = nullptr;
  if (paint.kind == Paint::Kind::Linear && !paint.stops.empty())
    pattern = cairo_pattern_create_linear(paint.from.x, paint.from.y, paint.to.x, paint.to.y);
  else if (paint.kind == Paint::Kind::Radial && !paint.stops.empty())
    pattern = cairo_pattern_create_radial(paint.center.x, paint.center.y, 0, paint.center.x, paint.center.y,
                                          std::max(paint.radius, 1e-4f));
  if (!pattern) return cairo_pattern_create_rgba(paint.color.r, paint.color.g, paint.color.b, paint.color.a);
  for (const Paint::Stop& stop : paint.stops)
    cairo_pattern_add_color_stop_rgba(pattern, std::clamp(stop.offset, 0.0f, 1.0f), stop.color.r, stop.color.g,
                                      stop.color.b, stop.color.a);
  return pattern;
}

void Highlight(cairo_t* cr, const VectorShape& s) {
  Vector2 min, max;
  VectorShape inner = s;
  inner.outlineWidth = 0;
  inner.Bounds(min, max);
  // The restore at the end has to undo the clip, or this shape's outline and the later shapes
  // would be cut to it.
  cairo_save(cr);
  ShapePath(cr, s);
  cairo_clip(cr);
  // Cairo extends the last stop past the end of the line, so the lower half stays clear although
  // the whole clip is painted. For a box from y -1 to 1 with highlight 0.4, the white is 0.4 at y
  // 1, 0.2 at y 0.5 and 0 from y 0 down.
  cairo_pattern_t* gloss = cairo_pattern_create_linear(0, max.y, 0, (min.y + max.y) / 2);
  cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, std::clamp(s.highlight, 0.0f, 1.0f));
  cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
  cairo_set_source(cr, gloss);
  cairo_paint(cr);
  cairo_pattern_destroy(gloss);
  cairo_restore(cr);
}

}  // namespace

RasterSprite SpriteRasterizer::Rasterize(const VectorSprite& sprite, float pixelsPerUnit, float turnDegrees) {
  RasterSprite out;
  if (sprite.empty() || !std::isfinite(pixelsPerUnit) || pixelsPerUnit <= 0 || !std::isfinite(turnDegrees)) return out;

  Vector2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const VectorShape& shape : sprite) {
    Vector2 lo, hi;
    shape.Bounds(lo, hi, turnDegrees);
    min = {std::min(min.x, lo.x), std::min(min.y, lo.y)};
    max = {std::max(max.x, hi.x), std::max(max.y, hi.y)};
  }
  const float extent = std::max(max.x - min.x, max.y - min.y);
  if (!std::isfinite(extent) || extent <= 0) return out;
  // The longer side has to fit between the paddings. For 10 units at 300 pixels each, 3000 exceeds
  // 2046, so the scale drops to 204.6 and the side comes to 2048.
  const float fit = static_cast<float>(MaxSide - 2 * Padding) / extent;
  const float scale = std::min(pixelsPerUnit, fit);

  // Rounding of the fitted scale may step one pixel over; the shapes still fit, within a hair.
  auto side = [scale](float length) {
    return std::min(MaxSide, static_cast<int>(std::ceil(length * scale - 1e-3f)) + 2 * Padding);
  };
  const int width = side(max.x - min.x), height = side(max.y - min.y);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // Cairo returns an error surface rather than null, and that needs destroying too.
    cairo_surface_destroy(surface);
    return out;
  }
  cairo_t* cr = cairo_create(surface);
  // Row 0 is the top edge, so the origin lies max.y below it: min.x -2, max.y 3 and scale 10 put
  // it at (21, 31).
  out.originX = -min.x * scale + Padding;
  out.originY = max.y * scale + Padding;
  out.pixelsPerUnit = scale;
  // Cairo applies the last transform to a point first: turn about the local origin, then flip and
  // scale, then shift. This order matches the turned bounds measured above.
  cairo_translate(cr, out.originX, out.originY);
  cairo_scale(cr, scale, -scale);
  // y is up in here, so a positive angle turns counter-clockwise as seen.
  cairo_rotate(cr, turnDegrees * Mathf::Deg2Rad);
  Paint(cr, sprite);
  cairo_destroy(cr);
  out.image = CairoPixels::FromSurface(surface);
  cairo_surface_destroy(surface);
  return out;
}

void SpriteRasterizer::Paint(cairo_t* cr, const VectorSprite& sprite) {
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const VectorShape& shape : sprite) {
    ShapePath(cr, shape);
    cairo_pattern_t* fill = PatternOf(shape.fill);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    if (shape.highlight > 0) Highlight(cr, shape);
    if (shape.outlineWidth > 0) {
      ShapePath(cr, shape);
      const Color& c = shape.outlineColor;
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
      cairo_set_line_width(cr, shape.outlineWidth);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace engine
