#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace game {

// The pool of glider boosters the power-up creator places.
class PowerUpManager : public engine::Component {
  UPDRAFT_COMPONENT(PowerUpManager)
 public:
  static inline engine::InstanceRef<PowerUpManager> Instance;

  const engine::Template* gliderBoosterPowerUp = nullptr;
  int amountToSpawn = 5;
  std::vector<engine::ObjectRef> boosterPowerUpList;

  // A free booster, neither moved nor switched on; nullptr when every booster is out.
  engine::GameObject* GetPowerUp() const;

  void Configure(engine::ComponentConfig& config) override;
  // The booster pool: its size and the positions of the copies in use.
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
