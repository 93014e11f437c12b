#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpritePlacement.h"

namespace engine {

class ShapeRenderer;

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
  // The whole reference screen in a vertical gradient, `top` at its top edge blending smoothly into
  // `bottom` at its bottom edge. A canvas that draws no gradients leaves the picture as it was.
  virtual void FillGradient(Color /*top*/, Color /*bottom*/) {}
  // A soft round dot of `radius` screen units at `centre`, brightest in the middle and fading to
  // nothing at its rim, added onto what is there (light, never a shadow); the colour's alpha scales
  // its brightness. A canvas that draws no glows leaves the picture as it was.
  virtual void DrawGlow(Vector2 /*centre*/, float /*radius*/, Color /*color*/) {}
  // A convex polygon, blended by the colour's alpha.
  virtual void FillPolygon(const std::vector<Vector2>& points, Color color) = 0;
  // A text of `size` screen units, wrapped to the box's width, centred in its height and aligned
  // in its width.
  virtual void DrawText(const std::string& text, int size, Color color, float x, float y, float width, float height,
                        Align align) = 0;
  // A text field's caret: a thin bar of the text's height right after `text` as DrawText lays it out
  // with the same arguments (at the box's start, or its middle when centred, for an empty text). It
  // leaves the text where it is. A canvas that draws no texts draws no caret.
  virtual void DrawCaret(const std::string& /*text*/, int /*size*/, Color /*color*/, float /*x*/, float /*y*/,
                         float /*width*/, float /*height*/, Align /*align*/) {}
  // A shape's sprite (its look, tinted by its colour) at `placement`, in screen units. False when
  // this canvas draws no sprites or could not draw this one: the renderer then fills the shape's
  // outline instead.
  virtual bool DrawSprite(const ShapeRenderer& /*shape*/, const SpritePlacement& /*placement*/) { return false; }
  // While on, nothing is drawn outside the reference screen: the world never reaches the bars.
  virtual void ClipToScreen(bool /*clip*/) {}
  // The picture is complete.
  virtual void End() = 0;
};

}  // namespace engine
