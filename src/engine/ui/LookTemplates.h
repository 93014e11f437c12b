#pragma once

#include <string>

#include "engine/scene/Template.h"

namespace engine {

// Which template a widget's look (Image::sprite) can name, read from the designers' data alone: a
// look is the template's first ShapeRenderer, the root's, then its children's depth first, then,
// for a template made from another ("template": "Other"), the other's. The data check asks it; the
// named looks that are drawn (render/UiLooks.h) are made from the fields it finds.
class LookTemplates {
 public:
  // The fields of the look's ShapeRenderer in `t`, following bases through `findTemplate`; nullptr
  // (absent) when there is none.
  template <class FindTemplate>
  static DataNode LookFields(const Template& t, const FindTemplate& findTemplate, int depth = 0);

 private:
  static DataNode ShapeIn(DataNode description, int depth);
};

template <class FindTemplate>
DataNode LookTemplates::LookFields(const Template& t, const FindTemplate& findTemplate, int depth) {
  if (depth > 8) return {};  // aliases of aliases: the builder refuses deep chains anyway
  if (const DataNode own = ShapeIn(t.description, 0)) return own;
  if (const DataNode base = t.description.Find("template"); base.IsString())
    if (const Template* from = findTemplate(base.String())) return LookFields(*from, findTemplate, depth + 1);
  return {};
}

}  // namespace engine
