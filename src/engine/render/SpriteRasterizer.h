#pragma once

#include "engine/render/RgbaImage.h"

typedef struct _cairo cairo_t;

#include "engine/render/VectorShape.h"

namespace engine {

// A sprite drawn into pixels once, ready to become a texture.
struct RasterSprite {
  RgbaImage image;
  // Where the sprite's local origin (0, 0) falls, in pixels from the image's top-left corner.
  float originX = 0, originY = 0;
  // Pixels per local unit it was drawn at: the asked scale, or less for a sprite that would
  // otherwise exceed SpriteRasterizer::MaxSide.
  float pixelsPerUnit = 0;
};

// Rasterises vector sprites with anti-aliased edges (Cairo), y up in the sprite and y down in the
// image. Pass the pixels that one local unit covers on the display (camera zoom × display density ×
// object scale) so that the texture is drawn at about 1:1 and stays sharp.
class SpriteRasterizer {
 public:
  // Neither side of an image grows past this: a sprite of absurd size in data costs a few MB, not GB.
  static constexpr int MaxSide = 2048;
  // Transparent pixels around the shapes, so that edge smoothing is not cut off by the border.
  static constexpr int Padding = 1;

  // An empty image for an empty sprite or a scale that is not a positive finite number. A sprite
  // can be drawn already turned by `turnDegrees` (counter-clockwise, about its origin), for
  // renderers that turn copies slowly.
  static RasterSprite Rasterize(const VectorSprite& sprite, float pixelsPerUnit, float turnDegrees = 0);
  // Paints the shapes in local units, y as `cr` has it, onto any Cairo surface (an image, an SVG).
  static void Paint(cairo_t* cr, const VectorSprite& sprite);
};

}  // namespace engine
