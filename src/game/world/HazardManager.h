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

// The pool of missiles the death boxes launch.
class HazardManager : public engine::Component {
  UPDRAFT_COMPONENT(HazardManager)
 public:
  static inline engine::InstanceRef<HazardManager> Instance;

  // The missile template. The name is the scene's, shared with the explosion template of
  // ParticleFXManager; here it holds the missile itself.
  const engine::Template* missileExplosionParticle = nullptr;
  int amountToSpawn = 10;
  std::vector<engine::ObjectRef> listOfMissile;

  // A free missile, neither moved nor switched on; nullptr when every missile is out.
  engine::GameObject* GetMissile() const;

  void Configure(engine::ComponentConfig& config) override;
  // Every missile still alive, with the homing state of those that home.
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
