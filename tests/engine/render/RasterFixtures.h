#pragma once

#include <cstdint>

#include "engine/render/RgbaImage.h"
#include "engine/render/SpriteRasterizer.h"

namespace testing_support {

struct Rgba {
  int r, g, b, a;
};

inline Rgba PixelAt(const engine::RgbaImage& image, int x, int y) {
  const std::uint8_t* p = image.At(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// The pixel under a point of the sprite's local space (y up).
inline Rgba PixelAtLocal(const engine::RasterSprite& s, float x, float y) {
  return PixelAt(s.image, static_cast<int>(s.originX + x * s.pixelsPerUnit),
                 static_cast<int>(s.originY - y * s.pixelsPerUnit));
}

}  // namespace testing_support
