#include "engine/ui/LookTemplates.h"

namespace engine {

const nlohmann::json* LookTemplates::ShapeIn(const nlohmann::json& d, int depth) {
  if (!d.is_object() || depth > 32) return nullptr;
  if (auto c = d.find("components"); c != d.end() && c->is_array())
    for (const nlohmann::json& component : *c)
      if (component.is_object() && component.value("type", std::string()) == "ShapeRenderer") return &component;
  if (auto children = d.find("children"); children != d.end() && children->is_array())
    for (const nlohmann::json& child : *children)
      if (const nlohmann::json* found = ShapeIn(child, depth + 1)) return found;
  return nullptr;
}

}  // namespace engine
