#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/ShapeRenderer.h"

namespace engine {

class DataLibrary;

// The named looks that image widgets draw (Image::sprite), made once from the installed library. A
// look's name is a template's name; its look is the template's first ShapeRenderer, as
// LookTemplates finds it. So a glider's picture is drawn from the same vector shape as the glider
// it stands for, and a designers' alias ({"name": "glider-Kite", "template": "GliderKite"}) names
// it for the screens.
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
};

}  // namespace engine
