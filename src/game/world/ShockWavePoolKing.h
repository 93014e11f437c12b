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

// The pools of the craft's shock wave (finger put down) and its two booster effects. All three
// pools share one count.
class ShockWavePoolKing : public engine::Component {
  UPDRAFT_COMPONENT(ShockWavePoolKing)
 public:
  static inline engine::InstanceRef<ShockWavePoolKing> Instance;

  const engine::Template* shockwave = nullptr;
  const engine::Template* gliderBoostFX = nullptr;
  const engine::Template* gliderFX = nullptr;
  int amountToSpawn = 2;
  std::vector<engine::ObjectRef> shockwaveList;
  std::vector<engine::ObjectRef> gliderBoostFXList;
  std::vector<engine::ObjectRef> gliderFXList;

  // Free copies, neither moved nor switched on; nullptr when every copy is in use.
  engine::GameObject* GetShockWave() const;
  engine::GameObject* GetGliderBoostFX() const;
  engine::GameObject* GetGliderFX() const;

  void Configure(engine::ComponentConfig& config) override;
  // Each pool's size and where its copies in use are.
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
