#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A look shared by reference between the renderers that draw with it: a vertical gradient from
// `top` to `bottom`. Renderers hold the material itself, so two renderers given the same entry of a
// list draw with one object.
struct Material {
  std::string name;
  Color top{};
  Color bottom{};
};

using MaterialPtr = std::shared_ptr<const Material>;

}  // namespace engine
