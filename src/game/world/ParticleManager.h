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

// The pools of the crash burst and the pickup sparkle at the craft. Unlike the other pool
// managers it keeps one count per pool, and neither count has a default: a screen that sets none
// gets no copies.
class ParticleManager : public engine::Component {
  UPDRAFT_COMPONENT(ParticleManager)
 public:
  static inline engine::InstanceRef<ParticleManager> Instance;

  const engine::Template* particle = nullptr;      // the crash burst
  const engine::Template* goldParticle = nullptr;  // the pickup sparkle
  int particleCount = 0;
  int goldParticleCount = 0;
  std::vector<engine::ObjectRef> particleList;
  std::vector<engine::ObjectRef> goldParticleList;

  // Free copies, neither moved nor switched on; nullptr when every copy is in use.
  engine::GameObject* GetParticle() const;
  engine::GameObject* GetGoldParticle() const;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
