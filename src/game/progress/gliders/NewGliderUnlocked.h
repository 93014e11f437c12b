#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {

class BuyBtn;

// Once per load of the game screen: the first locked glider, in catalogue order, whose level or
// distance condition now holds is unlocked and announced on a panel with its picture. A glider
// stored as unlocked is never announced: the launch's catalogue holds the stored flags (see
// GliderCatalogue). The unlock lives in memory only until the notice's equip button (which opens
// the glider screen and stores the catalogue, every owned glider with it) or a save of the glider
// screen writes it.
class NewGliderUnlocked : public engine::Component {
  UPDRAFT_COMPONENT(NewGliderUnlocked)
 public:
  engine::ObjectRef gliderUnlockedPanel;
  engine::ComponentRef<engine::Image> gliderImage;
  engine::ComponentRef<BuyBtn> equipBtn;
  std::int32_t currentLevel = 0;
  std::int32_t highestDistance = 0;  // read at creation
  std::int32_t unlockedSkin = 0;

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Announce(std::size_t i);
};

}  // namespace game
