/*
 * Fits the reference screen into the output and converts points both ways with the resulting view.
 * Listed displays are linked through previous_, so destroying the current one makes its
 * predecessor current again.
 */
#include "engine/render/Display.h"

#include <algorithm>

namespace engine {

Display::Display(Vector2 referenceSize) : reference_(referenceSize), previous_(current_) {
  SetOutput(static_cast<int>(reference_.x), static_cast<int>(reference_.y));
  current_ = this;
}

Display::Display(Vector2 referenceSize, Unlisted) : reference_(referenceSize), listed_(false) {
  SetOutput(static_cast<int>(reference_.x), static_cast<int>(reference_.y));
}

Display::~Display() {
  if (listed_ && current_ == this) current_ = previous_;
}

const Display& Display::Fallback() {
  // Being unlisted, it leaves current_ as it is and never becomes another display's predecessor.
  static const Display fallback({720, 1280}, Unlisted{});
  return fallback;
}

void Display::SetOutput(int pixelWidth, int pixelHeight, float pixelDensity) {
  outputWidth_ = pixelWidth;
  outputHeight_ = pixelHeight;
  density_ = pixelDensity > 0 ? pixelDensity : 1;
  const float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
  // The smaller ratio makes both sides fit: 720 x 1280 in an output of 1000 x 1280 gets scale 1
  // and bars of 140 pixels left and right.
  const float scale = std::min(w / reference_.x, h / reference_.y);
  view_ = {(w - reference_.x * scale) / 2, (h - reference_.y * scale) / 2, reference_.x * scale, reference_.y * scale,
           scale};
}

Vector2 Display::PixelToScreen(Vector2 pixel) const {
  return {(pixel.x - view_.x) / view_.scale, (pixel.y - view_.y) / view_.scale};
}

Vector2 Display::ScreenToPixel(Vector2 screen) const {
  return {screen.x * view_.scale + view_.x, screen.y * view_.scale + view_.y};
}

}  // namespace engine
