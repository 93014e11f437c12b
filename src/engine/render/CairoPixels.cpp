/*
 * Copies pixels one by one between the two layouts, multiplying colour by alpha on the way into
 * Cairo and dividing it out on the way back. Both directions round to whole bytes, so a
 * translucent colour can return slightly changed, while an opaque one returns exact.
 */
#include "engine/render/CairoPixels.h"

#include <cairo.h>

#include <cstring>

namespace engine::CairoPixels {

cairo_surface_t* ToSurface(const RgbaImage& image) {
  if (image.Empty()) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // Cairo reports failure through an error surface, not a null pointer, and that surface is
    // released like any other.
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    // The stride is in bytes and may exceed four times the width, so each row is located from it.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* p = image.At(x, y);
      const std::uint32_t a = p[3];
      // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. The result never
      // exceeds the alpha.
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

RgbaImage FromSurface(cairo_surface_t* surface) {
  // Finishes any pending drawing before the memory is read directly.
  cairo_surface_flush(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data || w <= 0 || h <= 0 || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) return {};
  const int stride = cairo_image_surface_get_stride(surface);
  RgbaImage image(w, h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = row[x];
      // The top byte of an RGB24 pixel is undefined, so it is taken as opaque.
      const std::uint32_t a = format == CAIRO_FORMAT_RGB24 ? 255 : v >> 24;
      auto straight = [a](std::uint32_t c) -> std::uint8_t {
        if (a == 0) return 0;
        // Undoes the multiplication with rounding: 100 at alpha 128 gives 25564 / 128 = 199. A
        // colour above its alpha would pass 255 and is capped.
        const std::uint32_t s = (c * 255 + a / 2) / a;
        return static_cast<std::uint8_t>(s > 255 ? 255 : s);
      };
      std::uint8_t* p = image.At(x, y);
      p[0] = straight((v >> 16) & 0xff);
      p[1] = straight((v >> 8) & 0xff);
      p[2] = straight(v & 0xff);
      p[3] = static_cast<std::uint8_t>(a);
    }
  }
  return image;
}

}  // namespace engine::CairoPixels
