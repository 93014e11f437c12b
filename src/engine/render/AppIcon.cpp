/*
 * Paints one picture, a rounded gradient square with a look's sprite on it, through a Cairo
 * context, so that the bitmap and the SVG share their drawing code. Draw runs it on an image
 * surface and copies the pixels out. WriteSvg runs it on a stream surface that gathers the
 * document in a string, and writes the file only once that is complete.
 */
#include "engine/render/AppIcon.h"

#include <cairo.h>
#ifndef __EMSCRIPTEN__
#include <cairo-svg.h>
#endif

#include <algorithm>
#include <string>

#include "engine/render/CairoPixels.h"
#include "engine/render/SpriteRasterizer.h"
#include "engine/render/UiLooks.h"
#include "engine/storage/AtomicFile.h"

namespace engine::AppIcon {
namespace {

constexpr int kMaxSide = 4096;
// The glider fills this share of the square's side along its longer extent.
constexpr double kGliderShare = 0.72;

void Paint(cairo_t* cr, double side, const UiLooks::Look& look) {
  // The backdrop: a rounded square a little inside the canvas, in the night sky of the game's menus.
  const double inset = side / 32, corner = side * 0.2, edge = side - 2 * inset;
  // Four quarter arcs, clockwise from the top right corner; Cairo joins each to the one before
  // with a straight line, which makes the sides. For a side of 320 the inset is 10, the corner
  // radius 64 and the edge 300.
  cairo_new_sub_path(cr);
  cairo_arc(cr, inset + edge - corner, inset + corner, corner, -1.5708, 0);
  cairo_arc(cr, inset + edge - corner, inset + edge - corner, corner, 0, 1.5708);
  cairo_arc(cr, inset + corner, inset + edge - corner, corner, 1.5708, 3.1416);
  cairo_arc(cr, inset + corner, inset + corner, corner, 3.1416, 4.7124);
  cairo_close_path(cr);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, inset, 0, inset + edge);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0x0a / 255.0, 0x13 / 255.0, 0x29 / 255.0);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0x30 / 255.0, 0x2b / 255.0, 0x6b / 255.0);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);

  // The glider, centred on its own bounds, y up.
  const double width = look.max.x - look.min.x, height = look.max.y - look.min.y;
  // The longer extent sets the scale, so proportions are kept: on a side of 100, a look 4 by 2
  // gets scale 18 and covers 72 by 36.
  const double scale = side * kGliderShare / std::max(width, height);
  cairo_save(cr);
  // Points pass through these in reverse order: the bounds' centre moves to the origin, is scaled
  // with y flipped because Cairo's y runs down, then lands in the middle of the canvas.
  cairo_translate(cr, side / 2, side / 2);
  cairo_scale(cr, scale, -scale);
  cairo_translate(cr, -(look.min.x + look.max.x) / 2, -(look.min.y + look.max.y) / 2);
  SpriteRasterizer::Paint(cr, look.shape.Sprite());
  cairo_restore(cr);
}

#ifndef __EMSCRIPTEN__
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}
#endif

}  // namespace

RgbaImage Draw(int side) {
  const UiLooks::Look* look = UiLooks::Find(LookName);
  if (!look || side < 1 || side > kMaxSide || look->max.x <= look->min.x || look->max.y <= look->min.y) return {};
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  cairo_t* cr = cairo_create(surface);
  Paint(cr, side, *look);
  cairo_destroy(cr);
  // Cairo returns a surface object even when it could not make one, so the status decides; the
  // surface is destroyed either way.
  RgbaImage image = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS ? CairoPixels::FromSurface(surface) : RgbaImage{};
  cairo_surface_destroy(surface);
  return image;
}

#ifdef __EMSCRIPTEN__
// The page's cairo draws image surfaces only; the icons are drawn by the desktop build.
Result<void> WriteSvg(const std::filesystem::path&, int) { return Result<void>::Failure("no SVG surface in this build"); }
#else
Result<void> WriteSvg(const std::filesystem::path& file, int side) {
  const UiLooks::Look* look = UiLooks::Find(LookName);
  if (!look || side < 1 || side > kMaxSide) return Result<void>::Failure("no look called '" + std::string(LookName) + "'");
  std::string svg;
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(Collect, &svg, side, side);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  Paint(cr, side, *look);
  cairo_destroy(cr);
  // Finishing sends the remaining output through Collect, so the string is whole, and the status
  // final, only after this.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return Result<void>::Failure(std::string("SVG: ") + cairo_status_to_string(status));
  return AtomicFile::Write(file, std::string_view(svg));
}
#endif

}  // namespace engine::AppIcon
