#pragma once

// Widgets: screen-space elements (images, texts, sliders, buttons) laid out on the reference
// screen. They say whether they contain a point; handing them the pointer is the runtime's
// PointerRouter, drawing them is the platform's. A service floor: depends on core and scene; never
// includes the runtime or a platform.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A screen-space element. Its rectangle is in screen units of the reference screen (720 x 1280,
// origin at the top left), not relative to its parent. Widgets are drawn in hierarchy order, so a
// later one is on top; the topmost active widget under the pointer that takes pointer input receives
// it (see Component::OnPointerDown).
class Widget : public Component {
  UPDRAFT_COMPONENT(Widget)
 public:
  float x = 0, y = 0, width = 100, height = 100;
  bool raycastTarget = false;

  bool Contains(Vector2 screenPoint) const {
    return screenPoint.x >= x && screenPoint.x <= x + width && screenPoint.y >= y && screenPoint.y <= y + height;
  }
  Vector2 Centre() const { return {x + width / 2, y + height / 2}; }
  void Configure(ComponentConfig& config) override;

 protected:
  void ConfigureRect(ComponentConfig& config);
};

// A filled rectangle or a named sprite, tinted by `color`.
class Image : public Widget {
  UPDRAFT_COMPONENT(Image)
 public:
  Image() { raycastTarget = true; }
  Color color{};
  std::string sprite;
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

  float Value() const { return value_; }
  void SetValue(float v) { value_ = Mathf::Clamp(v, minValue, maxValue); }
  void Configure(ComponentConfig& config) override;

 private:
  float value_ = 0;
};

}  // namespace engine
