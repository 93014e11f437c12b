#include "engine/render/SpriteTurner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

void SpriteTurner::Keep(const RasterSprite& upright) {
  const RgbaImage& image = upright.image;
  width_ = image.Empty() ? 0 : image.width;
  height_ = image.Empty() ? 0 : image.height;
  premultiplied_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0; i < premultiplied_.size(); i += 4) {
    const std::uint32_t a = image.pixels[i + 3];
    for (std::size_t c = 0; c < 3; ++c)
      premultiplied_[i + c] = static_cast<std::uint8_t>((image.pixels[i + c] * a + 127) / 255);
    premultiplied_[i + 3] = static_cast<std::uint8_t>(a);
  }
  originX_ = upright.originX;
  originY_ = upright.originY;
  pixelsPerUnit_ = upright.pixelsPerUnit;
  if (Empty()) {
    side_ = 0;
    centreX_ = centreY_ = 0;
    return;
  }
  // The farthest corner from the origin reaches this far at any turn; a pixel more on each side
  // for the resampling's spread, and one for the origin's place within its pixel.
  const float far = std::sqrt(std::max(originX_ * originX_, (width_ - originX_) * (width_ - originX_)) +
                              std::max(originY_ * originY_, (height_ - originY_) * (height_ - originY_)));
  const int half = static_cast<int>(std::ceil(far)) + 1;
  side_ = 2 * half + 1;
  centreX_ = static_cast<float>(half) + (originX_ - std::floor(originX_));
  centreY_ = static_cast<float>(half) + (originY_ - std::floor(originY_));
}

void SpriteTurner::Turn(float degrees, Turned& out) const {
  if (Empty() || !std::isfinite(degrees)) {
    out.image.width = out.image.height = 0;
    out.image.pixels.clear();
    out.x = out.y = 0;
    return;
  }
  // Counter-clockwise as seen is clockwise in the picture's rows, y down.
  const double radians = static_cast<double>(degrees) * Mathf::Deg2Rad;
  const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));

  // The turned corners of the picture bound what it covers, a pixel more for the spread.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const float dx : {-originX_, width_ - originX_}) {
    for (const float dy : {-originY_, height_ - originY_}) {
      const float x = centreX_ + dx * c + dy * s, y = centreY_ - dx * s + dy * c;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  const int left = std::clamp(static_cast<int>(std::floor(x0)) - 1, 0, side_);
  const int top = std::clamp(static_cast<int>(std::floor(y0)) - 1, 0, side_);
  const int right = std::clamp(static_cast<int>(std::ceil(x1)) + 1, left, side_);
  const int bottom = std::clamp(static_cast<int>(std::ceil(y1)) + 1, top, side_);
  RgbaImage& image = out.image;
  image.width = right - left;
  image.height = bottom - top;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  out.x = left;
  out.y = top;

  // A pixel of the upright picture, transparent outside it.
  static constexpr std::uint8_t kClear[4] = {0, 0, 0, 0};
  auto at = [&](int x, int y) -> const std::uint8_t* {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return kClear;
    return premultiplied_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
  };
  for (int row = 0; row < image.height; ++row) {
    // Each pixel's centre, turned back onto the upright picture; pixel centres sit at +0.5 there.
    const float v = static_cast<float>(top + row) + 0.5f - centreY_;
    std::uint8_t* to = image.At(0, row);
    for (int col = 0; col < image.width; ++col, to += 4) {
      const float u = static_cast<float>(left + col) + 0.5f - centreX_;
      const float sx = originX_ + u * c - v * s - 0.5f, sy = originY_ + u * s + v * c - 0.5f;
      const float fx = std::floor(sx), fy = std::floor(sy);
      const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
      const float tx = sx - fx, ty = sy - fy;
      const std::uint8_t *p00 = at(ix, iy), *p10 = at(ix + 1, iy), *p01 = at(ix, iy + 1), *p11 = at(ix + 1, iy + 1);
      const float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
      float px[4];
      for (int k = 0; k < 4; ++k) px[k] = p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11;
      const float a = px[3];
      if (a < 0.5f) {
        to[0] = to[1] = to[2] = to[3] = 0;
        continue;
      }
      // Straight alpha again, as textures take it.
      for (int k = 0; k < 3; ++k) to[k] = static_cast<std::uint8_t>(std::min(255.0f, px[k] * 255.0f / a + 0.5f));
      to[3] = static_cast<std::uint8_t>(std::min(255.0f, a + 0.5f));
    }
  }
}

}  // namespace engine
