/*
 * Searches a template description for its first ShapeRenderer: an object's own components come
 * before its children, and nesting deeper than 32 levels counts as having none.
 */
#include "engine/ui/LookTemplates.h"

namespace engine {

DataNode LookTemplates::ShapeIn(DataNode d, int depth) {
  if (!d.IsObject() || depth > 32) return {};
  for (const DataNode component : d.Find("components"))
    if (component.Find("type").String() == "ShapeRenderer") return component;
  for (const DataNode child : d.Find("children"))
    if (const DataNode found = ShapeIn(child, depth + 1)) return found;
  return {};
}

}  // namespace engine
