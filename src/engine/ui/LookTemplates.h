#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Template.h"

namespace engine {

// Which template a widget's look (Image::sprite) can name, read from the designers' data alone: a
// look is the template's first ShapeRenderer, the root's, then its children's depth first, then,
// for a template made from another ("template": "Other"), the other's. The data check asks it; the
// named looks that are drawn (render/UiLooks.h) are made from the fields it finds.
class LookTemplates {
 public:
  // The fields of the look's ShapeRenderer in `t`, following bases through `findTemplate`; nullptr
  // when there is none.
  template <class FindTemplate>
  static const nlohmann::json* LookFields(const Template& t, const FindTemplate& findTemplate, int depth = 0);

 private:
  static const nlohmann::json* ShapeIn(const nlohmann::json& description, int depth);
};

template <class FindTemplate>
const nlohmann::json* LookTemplates::LookFields(const Template& t, const FindTemplate& findTemplate, int depth) {
  if (depth > 8) return nullptr;  // aliases of aliases: the builder refuses deep chains anyway
  if (const nlohmann::json* own = ShapeIn(t.description, 0)) return own;
  const nlohmann::json& d = t.description;
  if (d.is_object() && d.contains("template") && d["template"].is_string())
    if (const Template* base = findTemplate(d["template"].get<std::string>()))
      return LookFields(*base, findTemplate, depth + 1);
  return nullptr;
}

}  // namespace engine
