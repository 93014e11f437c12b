#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Image;
class Slider;
class Text;
class Widget;
struct WidgetRect;

// Paints one widget onto a canvas in screen units: an image as its rounded, outlined rectangle or
// as its named look, a slider as its bar and fill, a text with its shadow. Its polygon buffers are
// kept between widgets, so a steady frame allocates nothing here.
class WidgetPainter {
 public:
  void Paint(const Widget& widget, Canvas& canvas);

  // The outline of a rectangle with corners rounded by `radius` (at most half its shorter side),
  // clockwise from the top left as seen, `segments` points per corner (one for square corners).
  static void RoundedRect(std::vector<Vector2>& out, const WidgetRect& r, float radius, int segments);
  // Points per corner for a radius of `radius` screen units: more for larger corners.
  static int CornerSegments(float radius);

 private:
  void PaintImage(const Image& image, const WidgetRect& r, Canvas& canvas);
  void PaintSlider(const Slider& slider, const WidgetRect& r, Canvas& canvas);
  void PaintText(const Text& text, const WidgetRect& r, Canvas& canvas);
  // A filled rectangle with rounded corners; nothing for an empty one or a clear colour.
  void FillRounded(const WidgetRect& r, float radius, Color color, Canvas& canvas);
  // A band of `width` inside the rectangle's edge, as quads (each convex) between two outlines.
  void Edge(const WidgetRect& r, float radius, float width, Color color, Canvas& canvas);

  std::vector<Vector2> outer_, inner_, quad_;
};

}  // namespace engine
