#pragma once

// Widgets: screen-space elements (images, texts, sliders, buttons) laid out on the reference
// screen. They say whether they contain a point; handing them the pointer is the runtime's
// PointerRouter, painting them is render's (WidgetPainter, UiLooks). A service floor: depends on
// core, scene and input (the pointer and the screen size); never includes render, the runtime or a
// platform.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct WidgetRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vector2 Centre() const { return {x + width / 2, y + height / 2}; }
};

// A screen-space element. Its rectangle is laid out on the reference screen (720 x 1280, origin at
// the top left), not relative to its parent. On a screen of another size each edge follows its
// anchor: an anchor is a point of the screen in fractions of its size (0,0 top left, 1,1 bottom
// right), and an edge keeps its distance to its anchor. Both anchors at (0,0), the default, pin the
// widget to the top left corner; anchors (0,0) and (1,1) stretch it with the screen. Widgets are
// drawn in hierarchy order, so a later one is on top; the topmost active widget under the pointer
// that takes pointer input receives it (see Component::OnPointerDown).
class Widget : public Component {
  UPDRAFT_COMPONENT(Widget)
 public:
  static constexpr Vector2 kReferenceScreen{720, 1280};

  float x = 0, y = 0, width = 100, height = 100;  // on the reference screen
  Vector2 anchorMin{0, 0};  // anchor of the left and top edges
  Vector2 anchorMax{0, 0};  // anchor of the right and bottom edges
  bool raycastTarget = false;

  // The rectangle on a screen of `screenSize` units.
  WidgetRect RectOn(Vector2 screenSize) const;
  // On the current screen.
  WidgetRect Rect() const;
  bool Contains(Vector2 screenPoint) const { return Rect().Contains(screenPoint); }
  Vector2 Centre() const { return Rect().Centre(); }
  void Configure(ComponentConfig& config) override;

 protected:
  void ConfigureRect(ComponentConfig& config);
};

// A filled rectangle, its corners rounded by `cornerRadius` and edged inside by an outline of
// `outlineWidth` (screen units), over a copy of itself in `shadowColor` a few units lower (none
// while clear); or, when `sprite` names a look (UiLooks), that look fitted into the rectangle,
// centred and keeping its shape, tinted by `color`. A sprite that names no look leaves the
// rectangle.
class Image : public Widget {
  UPDRAFT_COMPONENT(Image)
 public:
  Image() { raycastTarget = true; }
  Color color{};
  std::string sprite;
  float cornerRadius = 0;
  Color outlineColor{};
  float outlineWidth = 0;
  Color shadowColor{0, 0, 0, 0};
  void Configure(ComponentConfig& config) override;
};

class Text : public Widget {
  UPDRAFT_COMPONENT(Text)
 public:
  enum class Align { Left, Centre, Right };
  std::string text;
  int fontSize = 36;
  Color color{};
  Align align = Align::Centre;
  // A copy of the text drawn under it, moved down and right by a few units, so that a line over
  // the moving sky stays legible; none while transparent.
  Color shadowColor{0, 0, 0, 0};
  void Configure(ComponentConfig& config) override;
};

// A horizontal bar filled to value / (maxValue - minValue). Setting the value clamps it.
class Slider : public Widget {
  UPDRAFT_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  Color fillColor{};
  Color backColor{0.2f, 0.2f, 0.2f, 0.6f};
  float cornerRadius = 0;  // of the bar and of its fill

  float Value() const { return value_; }
  void SetValue(float v) { value_ = Mathf::Clamp(v, minValue, maxValue); }
  void Configure(ComponentConfig& config) override;

 private:
  float value_ = 0;
};

}  // namespace engine
