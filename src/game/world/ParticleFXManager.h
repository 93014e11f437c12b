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

// The pools of the gold-collected burst and the missile explosion. Both pools share one count.
class ParticleFXManager : public engine::Component {
  UPDRAFT_COMPONENT(ParticleFXManager)
 public:
  static inline engine::InstanceRef<ParticleFXManager> Instance;

  const engine::Template* goldCollected = nullptr;
  const engine::Template* missileExplosionParticle = nullptr;
  int amountToSpawn = 10;
  std::vector<engine::ObjectRef> listOfGoldCollected;
  std::vector<engine::ObjectRef> listOfExplostionParticles;

  // Free copies, neither moved nor switched on; nullptr when every copy is in use.
  engine::GameObject* GetGoldFx() const;
  engine::GameObject* GetExplosion() const;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
