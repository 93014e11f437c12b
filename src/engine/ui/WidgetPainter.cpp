/*
 * Turns widgets into canvas calls: Paint works out the rectangle once and picks the routine by the
 * widget's class. Images and sliders are built from FillRounded and Edge, which get their outlines
 * from RoundedRect. These share the member buffers outer_, inner_ and quad_ and overwrite them at
 * each use, so a shape has to go to the canvas before the next one is built.
 */
#include "engine/ui/WidgetPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas.h"
#include "engine/render/SpritePlacement.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiLooks.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

constexpr float kTextShadowOffset = 3;   // screen units, down and right
constexpr float kImageShadowOffset = 8;  // screen units, down

WidgetRect Inset(const WidgetRect& r, float by) {
  return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by), std::max(0.0f, r.height - 2 * by)};
}

}  // namespace

// The number of points on each corner, one per 4 units of radius, from 3 to 12: radius 5 gives 3,
// 24 gives 6 and 100 gives 12. No radius gives 1, a plain corner point.
int WidgetPainter::CornerSegments(float radius) {
  if (!(radius > 0)) return 1;
  return std::clamp(static_cast<int>(std::ceil(radius / 4)), 3, 12);
}

// Replaces `out` with four times `segments` points, also when the corners are square. The sides of
// `r` must not be negative, since the clamp needs an upper bound of at least 0.
void WidgetPainter::RoundedRect(std::vector<Vector2>& out, const WidgetRect& r, float radius, int segments) {
  out.clear();
  // Half the shorter side is the most a corner can take: radius 30 on a 100 by 40 bar becomes 20,
  // which makes round ends.
  const float rad = std::clamp(radius, 0.0f, std::min(r.width, r.height) / 2);
  const int n = std::max(1, segments);
  // Corner centres clockwise from the top left (canvas y grows downwards), each swept over a
  // quarter turn starting where the previous edge ends.
  const Vector2 centres[4] = {{r.x + rad, r.y + rad}, {r.x + r.width - rad, r.y + rad},
                              {r.x + r.width - rad, r.y + r.height - rad}, {r.x + rad, r.y + r.height - rad}};
  const float starts[4] = {180, 270, 0, 90};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i < n; ++i) {
      // Dividing by n - 1 puts the first and last points exactly on the straight edges; a lone
      // point sits at 45 degrees, which also avoids dividing by zero.
      const float degrees = starts[c] + (n == 1 ? 45.0f : 90.0f * static_cast<float>(i) / static_cast<float>(n - 1));
      const float a = degrees * Mathf::Deg2Rad;
      // A square corner is its corner point, whatever the angle says.
      out.push_back(rad > 0 ? Vector2{centres[c].x + rad * std::cos(a), centres[c].y + rad * std::sin(a)}
                            : centres[c]);
    }
  }
}

void WidgetPainter::FillRounded(const WidgetRect& r, float radius, Color color, Canvas& canvas) {
  if (color.a <= 0 || r.width <= 0 || r.height <= 0) return;
  RoundedRect(outer_, r, radius, CornerSegments(radius));
  canvas.FillPolygon(outer_, color);
}

void WidgetPainter::Edge(const WidgetRect& r, float radius, float width, Color color, Canvas& canvas) {
  if (color.a <= 0 || width <= 0 || r.width <= 0 || r.height <= 0) return;
  // Both outlines use the same count, so that point i of one faces point i of the other even when
  // the inner radius shrinks to 0.
  const int n = CornerSegments(radius);
  RoundedRect(outer_, r, radius, n);
  RoundedRect(inner_, Inset(r, width), std::max(0.0f, radius - width), n);
  for (std::size_t i = 0; i < outer_.size(); ++i) {
    // The last point joins up with the first, closing the ring.
    const std::size_t j = (i + 1) % outer_.size();
    quad_.assign({outer_[i], outer_[j], inner_[j], inner_[i]});
    canvas.FillPolygon(quad_, color);
  }
}

void WidgetPainter::PaintImage(const Image& image, const WidgetRect& r, Canvas& canvas) {
  if (UiLooks::Look* look = UiLooks::Find(image.sprite)) {
    const Vector2 extent = look->max - look->min;
    // A clear tint or a look without extent draws nothing at all, not even the rectangle below.
    if (image.color.a <= 0 || !(extent.x > 0) || !(extent.y > 0)) return;
    // The smaller ratio fits the whole look in: an extent of 4 by 4 in a 200 by 100 rectangle gets
    // 25 units, not 50, and covers 100 by 100.
    const float unitsPerLocal = std::min(r.width / extent.x, r.height / extent.y);
    const Vector2 middle = (look->min + look->max) / 2;
    // Local y grows upwards, canvas y downwards.
    const SpritePlacement at{{r.x + r.width / 2 - middle.x * unitsPerLocal, r.y + r.height / 2 + middle.y * unitsPerLocal},
                             unitsPerLocal, {1, 1}, 0};
    // The look is kept and shared by the images that name it, so the tint has to be set before
    // each draw.
    look->shape.color = image.color;
    if (canvas.DrawSprite(look->shape, at)) return;
  }
  FillRounded({r.x, r.y + kImageShadowOffset, r.width, r.height}, image.cornerRadius, image.shadowColor, canvas);
  // Held to half the shorter side, so the inner rectangle cannot turn inside out: an outline of 15
  // on 40 by 20 becomes 10.
  const float width = std::min(image.outlineWidth, std::min(r.width, r.height) / 2);
  // The fill stops where the outline begins, so a translucent outline does not mix with the fill's
  // colour.
  FillRounded(width > 0 ? Inset(r, width) : r, std::max(0.0f, image.cornerRadius - width), image.color, canvas);
  Edge(r, image.cornerRadius, width, image.outlineColor, canvas);
}

void WidgetPainter::PaintSlider(const Slider& slider, const WidgetRect& r, Canvas& canvas) {
  const float range = slider.maxValue - slider.minValue;
  // The filled share is measured from minValue: 15 between 10 and 20 gives 0.5. An empty or
  // reversed range gives 0, and FillRounded then skips the fill for having no width.
  const float f = range > 0 ? (slider.Value() - slider.minValue) / range : 0;
  FillRounded(r, slider.cornerRadius, slider.backColor, canvas);
  FillRounded({r.x, r.y, r.width * f, r.height}, slider.cornerRadius, slider.fillColor, canvas);
}

void WidgetPainter::PaintText(const Text& text, const WidgetRect& r, Canvas& canvas) {
  // The cast goes by number, so Text::Align and Canvas::Align must list their values in the same
  // order.
  const auto align = static_cast<Canvas::Align>(text.align);
  if (text.shadowColor.a > 0)
    canvas.DrawText(text.text, text.fontSize, text.shadowColor, r.x + kTextShadowOffset, r.y + kTextShadowOffset,
                    r.width, r.height, align);
  canvas.DrawText(text.text, text.fontSize, text.color, r.x, r.y, r.width, r.height, align);
  if (const auto* field = dynamic_cast<const InputField*>(&text); field && field->CaretShown())
    canvas.DrawCaret(text.text, text.fontSize, text.color, r.x, r.y, r.width, r.height, align);
}

// An InputField is painted as the Text it derives from, with its caret added there; a plain Widget
// paints nothing.
void WidgetPainter::Paint(const Widget& widget, Canvas& canvas) {
  const WidgetRect r = widget.Rect();
  if (auto* image = dynamic_cast<const Image*>(&widget))
    PaintImage(*image, r, canvas);
  else if (auto* slider = dynamic_cast<const Slider*>(&widget))
    PaintSlider(*slider, r, canvas);
  else if (auto* text = dynamic_cast<const Text*>(&widget))
    PaintText(*text, r, canvas);
}

}  // namespace engine
