#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/RgbaImage.h"
#include "engine/render/SpriteRasterizer.h"

namespace engine {

// Turns a rasterised sprite in its pixels, for renderers that want each turn drawn into a texture
// of its own: an obstacle that spins reaches a new turn step nearly every frame, and rasterising
// the look again at each one costs Cairo dozens of heap allocations and a fresh texture. The upright
// picture is kept (premultiplied) and every turn is resampled from it, bilinear, about its origin
// pixel; turning allocates nothing once `out` has grown to the look's size.
//
// Every turn of a look fits one square of Side() pixels with the origin near its centre, so a
// texture of that side can take any of them. The origin keeps its place within a pixel, so the
// unturned picture comes out as it went in.
class SpriteTurner {
 public:
  // A turned picture: straight alpha, the part [x, x + width) by [y, y + height) of the square that
  // the turned sprite covers.
  struct Turned {
    RgbaImage image;
    int x = 0, y = 0;
  };

  // Keeps `upright` to turn from, its storage reused from the picture kept before.
  void Keep(const RasterSprite& upright);
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  // The bytes of the kept picture.
  std::size_t Bytes() const { return premultiplied_.size(); }
  int Side() const { return side_; }
  // Where the sprite's origin falls in the square, in pixels from its top-left corner.
  float CentreX() const { return centreX_; }
  float CentreY() const { return centreY_; }
  // Pixels per local unit the upright picture was drawn at.
  float PixelsPerUnit() const { return pixelsPerUnit_; }

  // The picture turned by `degrees`, counter-clockwise as seen, into `out` (nothing when Empty).
  void Turn(float degrees, Turned& out) const;

 private:
  std::vector<std::uint8_t> premultiplied_;  // R, G, B, A rows, colour times alpha
  int width_ = 0, height_ = 0;
  float originX_ = 0, originY_ = 0;
  float pixelsPerUnit_ = 0;
  int side_ = 0;
  float centreX_ = 0, centreY_ = 0;
};

}  // namespace engine
