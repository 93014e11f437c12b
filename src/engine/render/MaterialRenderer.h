#pragma once

#include "engine/scene/DataTree.h"

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// Draws its object's area with a material (a full-screen backdrop, for one). It draws only while
// the component is enabled; headless it keeps its state and draws nothing.
//   {"type": "MaterialRenderer", "enabled": false, "material": {"name": "dusk", "top": "#..", "bottom": "#.."}}
class MaterialRenderer : public Component {
  UPDRAFT_COMPONENT(MaterialRenderer)
 public:
  MaterialPtr material;

  void Configure(ComponentConfig& config) override;
};

// Reads {"name", "top", "bottom"} from a data value; fails the config's `field` on any other shape.
MaterialPtr ReadMaterial(ComponentConfig& config, const char* field, const DataNode value);

}  // namespace engine
