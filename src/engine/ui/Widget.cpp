#include "engine/ui/Widget.h"

#include "engine/scene/ComponentConfig.h"

namespace engine {

void Widget::ConfigureRect(ComponentConfig& config) {
  if (config.Has("rect")) {
    std::vector<float> r;
    config.Field("rect", r);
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
}

void Text::Configure(ComponentConfig& config) {
  ConfigureRect(config);
  config.Field("text", text);
  config.Field("fontSize", fontSize);
  config.Field("color", color);
  if (config.Has("align")) {
    std::string a;
    config.Field("align", a);
    if (a == "left") align = Align::Left;
    else if (a == "centre" || a == "center") align = Align::Centre;
    else if (a == "right") align = Align::Right;
    else config.Fail("align", "expected \"left\", \"centre\" or \"right\"");
  }
}

void Slider::Configure(ComponentConfig& config) {
  ConfigureRect(config);
  config.Field("minValue", minValue);
  config.Field("maxValue", maxValue);
  config.Field("fillColor", fillColor);
  config.Field("backColor", backColor);
  float v = value_;
  config.Field("value", v);
  SetValue(v);
}

}  // namespace engine
