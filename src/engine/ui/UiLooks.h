#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

class DataLibrary;
struct Template;

// The named looks that image widgets draw (Image::sprite). A look's name is a template's name; its
// look is the template's first ShapeRenderer: the root's, then its children's depth first, then,
// for a template made from another ("template": "Other"), the other's. So a glider's picture is
// drawn from the same vector shape as the glider it stands for, and a designers' alias
// ({"name": "glider-Kite", "template": "GliderKite"}) names it for the screens.
class UiLooks {
 public:
  struct Look {
    ShapeRenderer shape;  // its colour is the tint of the draw under way
    Vector2 min{}, max{};  // the sprite's bounds in local units, outline included
  };

  // The library whose templates name looks, until the next Install; returns the one before. The
  // looks made so far are let go.
  static const DataLibrary* Install(const DataLibrary* library);
  // The look called `name`, made once and kept; nullptr for an empty name, no installed library,
  // no such template or a template with no ShapeRenderer.
  static Look* Find(std::string_view name);

  // The fields of the look's ShapeRenderer in `t`, following bases through `findTemplate`; nullptr
  // when there is none. For the data check, which has a resolver but no installed library.
  template <class FindTemplate>
  static const nlohmann::json* LookFields(const Template& t, const FindTemplate& findTemplate, int depth = 0);

 private:
  static const nlohmann::json* ShapeIn(const nlohmann::json& description, int depth);
};

}  // namespace engine

#include "engine/scene/Template.h"

namespace engine {

template <class FindTemplate>
const nlohmann::json* UiLooks::LookFields(const Template& t, const FindTemplate& findTemplate, int depth) {
  if (depth > 8) return nullptr;  // aliases of aliases: the builder refuses deep chains anyway
  if (const nlohmann::json* own = ShapeIn(t.description, 0)) return own;
  const nlohmann::json& d = t.description;
  if (d.is_object() && d.contains("template") && d["template"].is_string())
    if (const Template* base = findTemplate(d["template"].get<std::string>()))
      return LookFields(*base, findTemplate, depth + 1);
  return nullptr;
}

}  // namespace engine
