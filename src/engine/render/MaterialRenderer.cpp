/*
 * Turns data into the two-colour material a renderer holds, and sets the renderer's enabled state
 * from the same data. Configure hands the "material" value to ReadMaterial, which runs ReadColor
 * on each end of the gradient and reports any other shape through the config.
 */
#include "engine/render/MaterialRenderer.h"

#include "engine/scene/ComponentConfig.h"

namespace engine {
namespace {

bool ReadColor(const DataNode v, Color& out) {
  if (!v.IsString()) return false;
  const std::string s = std::string(v.String());
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  if (s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) return false;
  // The digit check above leaves stoi only valid hex pairs: "#ff8000" gives 1, 128/255 (about 0.5)
  // and 0, with alpha 1 as there is no fourth pair.
  auto byte = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
  out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
  return true;
}

}  // namespace

MaterialPtr ReadMaterial(ComponentConfig& config, const char* field, const DataNode value) {
  auto m = std::make_shared<Material>();
  const bool ok = value.IsObject() && value.Contains("name") && value.Find("name").IsString() && value.Contains("top") &&
                  value.Contains("bottom") && value.Size() == 3 && ReadColor(value.Find("top"), m->top) &&
                  ReadColor(value.Find("bottom"), m->bottom);
  if (!ok) config.Fail(field, "expected {\"name\": text, \"top\": \"#rrggbb\", \"bottom\": \"#rrggbb\"}");
  m->name = std::string(value.Find("name").String());
  return m;
}

void MaterialRenderer::Configure(ComponentConfig& config) {
  bool enabled = Enabled();
  config.Field("enabled", enabled);
  SetEnabled(enabled);
  // Data without a "material" entry leaves the present one in place.
  if (config.Has("material")) material = ReadMaterial(config, "material", config.At("material"));
}

}  // namespace engine
