/*
 * Serves free effect copies from two separately sized lists. Configure reads the templates and
 * counts, Start makes the copies through ObjectPool, and each getter searches its own list.
 */
#include "game/world/ParticleManager.h"

#include "engine/scene/ComponentConfig.h"
#include "game/world/ObjectPool.h"

namespace game {

void ParticleManager::Configure(engine::ComponentConfig& config) {
  config.Field("particle", particle);
  config.Field("goldParticle", goldParticle);
  config.Field("particleCount", particleCount);
  config.Field("goldParticleCount", goldParticleCount);
}

// Only the instance is registered here, so other components can find it before the lists are
// filled in Start.
void ParticleManager::Awake() { engine::RegisterSingleton(Instance, *this); }

// The lists are made here rather than at creation, just before they are filled.
void ParticleManager::Start() {
  particleList.clear();
  goldParticleList.clear();
  ObjectPool::Fill(particleList, particle, particleCount);
  ObjectPool::Fill(goldParticleList, goldParticle, goldParticleCount);
}

engine::GameObject* ParticleManager::GetParticle() const { return ObjectPool::FirstFree(particleList); }

engine::GameObject* ParticleManager::GetGoldParticle() const { return ObjectPool::FirstFree(goldParticleList); }

}  // namespace game
