#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "game/progress/gliders/Glider.h"

namespace engine {
struct Template;
}

namespace game {

// The game screen's craft: made on the screen's first frame from the template of the equipped
// glider, and put back under the camera after a granted continue. Its first frame has to come
// before the camera's, which takes the craft on its own first frame.
class ShipSelectManager : public engine::Component {
  UPDRAFT_COMPONENT(ShipSelectManager)
 public:
  static inline engine::InstanceRef<ShipSelectManager> Instance;

  static constexpr float kCraftStartY = -1.5f;
  static constexpr float kContinueBelowCamera = 1.5f;

  std::vector<const engine::Template*> ships;  // one craft template per glider, in catalogue order
  std::vector<Glider>* gliders = nullptr;      // the launch's shared catalogue
  std::int32_t currentSkin = 0;                // the glider flown; 0 when nothing is stored
  engine::ObjectRef currentShip;
  std::vector<engine::ObjectRef> currentShips;

  // The last stored glider that is both unlocked and equipped becomes `currentSkin`; the stored
  // `currentSkin` member and the catalogue's flags are left alone.
  void LoadCurrentSkin();
  // Makes `newCurrentSkin` current and writes "/skinsManager.dat" with the catalogue's present
  // flags; no flag changes and no marker key is written.
  void SaveNewCurrent(std::int32_t newCurrentSkin);

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  const engine::Template* catalogueTemplate_ = nullptr;
};

}  // namespace game
