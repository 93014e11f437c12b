/*
 * Reads the widgets' settings from their data and lays their rectangles out on the actual screen.
 * Each Configure starts with ConfigureRect, which reads the anchors, the rectangle and the pointer
 * flag, and then adds its own fields and checks. RectOn later combines the reference rectangle
 * with the anchors, so a change of screen size needs no new configuration.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/ui/LookTemplates.h"

namespace engine {
namespace {

struct NamedAnchor {
  const char* name;
  Vector2 min, max;
};

// Pinned anchors keep a widget's size; the stretched ones let it grow with the screen.
constexpr NamedAnchor kAnchors[] = {
    {"top-left", {0, 0}, {0, 0}},        {"top", {0.5f, 0}, {0.5f, 0}},       {"top-right", {1, 0}, {1, 0}},
    {"left", {0, 0.5f}, {0, 0.5f}},      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}}, {"right", {1, 0.5f}, {1, 0.5f}},
    {"bottom-left", {0, 1}, {0, 1}},     {"bottom", {0.5f, 1}, {0.5f, 1}},    {"bottom-right", {1, 1}, {1, 1}},
    {"stretch", {0, 0}, {1, 1}},         {"top-stretch", {0, 0}, {1, 0}},     {"bottom-stretch", {0, 1}, {1, 1}},
};

}  // namespace

// Each edge moves by its anchor's share of the difference from the reference screen. With x 10,
// width 700 and horizontal anchors 0 and 1, a screen 800 wide gives dx 80: left stays at 10, right
// goes from 710 to 790, and the width becomes 780. With both anchors at 0.5 the two edges move by
// 40 and the width stays 700.
WidgetRect Widget::RectOn(Vector2 screen) const {
  const float dx = screen.x - kReferenceScreen.x;
  const float dy = screen.y - kReferenceScreen.y;
  const float left = x + anchorMin.x * dx;
  const float top = y + anchorMin.y * dy;
  const float right = x + width + anchorMax.x * dx;
  const float bottom = y + height + anchorMax.y * dy;
  // A stretched widget can run out of room: width 100 with dx -120 would come to -20, so it is
  // held at 0.
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

WidgetRect Widget::Rect() const { return RectOn(Input::ScreenSize()); }

void Widget::ConfigureRect(ComponentConfig& config) {
  if (config.Has("anchor")) {
    const DataNode a = config.At("anchor");
    bool found = false;
    if (a.IsString()) {
      for (const NamedAnchor& n : kAnchors)
        if (a.String() == n.name) {
          anchorMin = n.min;
          anchorMax = n.max;
          found = true;
        }
    } else if (a.IsArray() && a.Size() == 4 && std::all_of(a.begin(), a.end(), [](DataNode v) { return v.IsNumber(); })) {
      anchorMin = {config.Number("anchor", a[0]), config.Number("anchor", a[1])};
      anchorMax = {config.Number("anchor", a[2]), config.Number("anchor", a[3])};
      // Testing the minimums against 0, the maximums against 1 and each minimum against its
      // maximum keeps all four numbers within 0 to 1. Equal anchors are allowed; they pin the
      // widget.
      found = anchorMin.x >= 0 && anchorMin.y >= 0 && anchorMax.x <= 1 && anchorMax.y <= 1 &&
              anchorMin.x <= anchorMax.x && anchorMin.y <= anchorMax.y;
    }
    // Reached by an unknown name, a value of the wrong shape and anchors out of range alike.
    if (!found)
      config.Fail("anchor", "expected a name (top-left, top, top-right, left, centre, right, bottom-left, bottom, "
                            "bottom-right, stretch, top-stretch, bottom-stretch) or [minX, minY, maxX, maxY] from 0 to 1");
  }
  if (config.Has("rect")) {
    std::vector<float> r;
    config.Field("rect", r);
    // The count is checked before the four elements are read by index.
    if (r.size() != 4) config.Fail("rect", "expected [x, y, width, height]");
    x = r[0];
    y = r[1];
    width = r[2];
    height = r[3];
  }
  config.Field("raycastTarget", raycastTarget);
}

void Widget::Configure(ComponentConfig& config) { ConfigureRect(config); }

void Image::Configure(ComponentConfig& config) {
  ConfigureRect(config);
  config.Field("color", color);
  config.Field("sprite", sprite);
  config.Field("cornerRadius", cornerRadius);
  config.Field("shadowColor", shadowColor);
  if (config.Has("outline")) {
    const DataNode o = config.At("outline");
    // The size test turns away extra keys, so a misspelt or unsupported setting is reported and
    // not passed over.
    if (!o.IsObject() || !o.Contains("color") || !o.Contains("width") || o.Size() != 2)
      config.Fail("outline", "expected {\"color\": \"#rrggbb[aa]\", \"width\": w}");
    // The nested object gets a config of its own, with ", outline" added to the place that its
    // messages name.
    ComponentConfig outline(o, config.Resolver(), config.Where() + ", outline");
    outline.Field("color", outlineColor);
    outline.Field("width", outlineWidth);
  }
  if (cornerRadius < 0) config.Fail("cornerRadius", "must not be negative");
  if (outlineWidth < 0) config.Fail("outline", "its width must not be negative");
  // Looks the sprite up while the data is read, so a name that cannot be drawn is reported here
  // and not first met while painting. The lookup is passed on because the shape may belong to a
  // template that this one is based on.
  if (!sprite.empty()) {
    const Template* look = config.Resolver().FindTemplate(sprite);
    const auto find = [&](std::string_view name) { return config.Resolver().FindTemplate(name); };
    if (!look) config.Fail("sprite", "no template '" + sprite + "' to draw");
    if (!LookTemplates::LookFields(*look, find)) config.Fail("sprite", "template '" + sprite + "' has no ShapeRenderer to draw");
  }
}

void Text::Configure(ComponentConfig& config) {
  ConfigureRect(config);
  config.Field("text", text);
  config.Field("fontSize", fontSize);
  config.Field("color", color);
  config.Field("shadowColor", shadowColor);
  if (config.Has("align")) {
    std::string a;
    config.Field("align", a);
    if (a == "left") align = Align::Left;
    else if (a == "centre" || a == "center") align = Align::Centre;
    else if (a == "right") align = Align::Right;
    else config.Fail("align", "expected \"left\", \"centre\" or \"right\"");
  }
}

// The range must be read before the value, because SetValue clamps to it: with maxValue 10 a value
// of 7 stays 7, but against the default maximum of 1 it would become 1.
void Slider::Configure(ComponentConfig& config) {
  ConfigureRect(config);
  config.Field("minValue", minValue);
  config.Field("maxValue", maxValue);
  config.Field("fillColor", fillColor);
  config.Field("backColor", backColor);
  config.Field("cornerRadius", cornerRadius);
  if (cornerRadius < 0) config.Fail("cornerRadius", "must not be negative");
  // Starts from the current value, which SetValue then fits to the range just read.
  float v = value_;
  config.Field("value", v);
  SetValue(v);
}

}  // namespace engine
