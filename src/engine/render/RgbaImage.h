#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A picture in memory: `width` × `height` pixels, rows top to bottom with no gaps between them,
// four bytes per pixel in the order R, G, B, A. Alpha is straight (the colour bytes are not
// multiplied by it), which is what SDL's blended textures (SDL_PIXELFORMAT_RGBA32) expect.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

  bool Empty() const { return width <= 0 || height <= 0; }
  std::size_t Pitch() const { return static_cast<std::size_t>(width) * 4; }
  std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* At(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

}  // namespace engine
