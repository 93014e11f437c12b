#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Where the Renderer paints a frame. Everything is in screen units of the reference screen; the
// canvas maps them to its own pixels (an SDL window, an image in memory, a test's record).
class Canvas {
 public:
  enum class Align { Left, Centre, Right };

  virtual ~Canvas() = default;
  // A new picture: the whole output black, bars included.
  virtual void Begin() = 0;
  // The whole reference screen in one opaque colour.
  virtual void FillScreen(Color color) = 0;
  // A convex polygon, blended by the colour's alpha.
  virtual void FillPolygon(const std::vector<Vector2>& points, Color color) = 0;
  // A text of `size` screen units, wrapped to the box's width, centred in its height and aligned
  // in its width.
  virtual void DrawText(const std::string& text, int size, Color color, float x, float y, float width, float height,
                        Align align) = 0;
  // The picture is complete.
  virtual void End() = 0;
};

}  // namespace engine
