#pragma once

#include <cstdint>

#include "engine/render/RgbaImage.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

// Conversions between RgbaImage (straight alpha, bytes R, G, B, A) and Cairo's image surfaces
// (CAIRO_FORMAT_ARGB32: one native-endian 32-bit word per pixel, colour premultiplied by alpha).
namespace CairoPixels {

// A new ARGB32 surface holding `image`, or nullptr when Cairo cannot make one. The caller destroys it.
cairo_surface_t* ToSurface(const RgbaImage& image);
// The pixels of an image surface of any format Cairo reads as ARGB32 or RGB24.
RgbaImage FromSurface(cairo_surface_t* surface);

}  // namespace CairoPixels
}  // namespace engine
