#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace engine {
class MaterialRenderer;
}

namespace game {

// The backdrop's gradient, chosen once per load of the game screen from the level: one band of ten
// levels per material (levels 1 to 10 the first, 201 to 210 the twenty-first), and from level 211 on
// a material drawn at random. Without a level progression or a material list the backdrop keeps
// the material of the screen. A list given in data must have a material for every band.
class BackgroundGradientMaterialManager : public engine::Component {
  UPDRAFT_COMPONENT(BackgroundGradientMaterialManager)
 public:
  static constexpr int kBands = 21;
  // The slot of `level`'s band, or -1 from level 211 on, where the slot is drawn at random.
  static int SlotForLevel(int level);

  std::vector<engine::MaterialPtr> materialLists;
  bool hasMaterialLists = false;  // the screen gives a list
  engine::ComponentRef<engine::MaterialRenderer> rend;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Start() override;
};

}  // namespace game
