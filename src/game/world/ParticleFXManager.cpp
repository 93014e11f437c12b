/*
 * Keeps two lists of effect copies ready so that getters only search for a free one. Awake
 * registers the instance and empties both lists, then Start fills them through ObjectPool from the
 * configured templates.
 */
#include "game/world/ParticleFXManager.h"

#include "engine/scene/ComponentConfig.h"
#include "game/world/ObjectPool.h"

namespace game {

void ParticleFXManager::Configure(engine::ComponentConfig& config) {
  config.Field("goldCollected", goldCollected);
  config.Field("missileExplosionParticle", missileExplosionParticle);
  config.Field("amountToSpawn", amountToSpawn);
}

void ParticleFXManager::Awake() {
  engine::RegisterSingleton(Instance, *this);
  listOfGoldCollected.clear();
  listOfExplostionParticles.clear();
}

void ParticleFXManager::Start() {
  // Filling happens in Start, so a getter called before then searches an empty list.
  ObjectPool::Fill(listOfGoldCollected, goldCollected, amountToSpawn);
  ObjectPool::Fill(listOfExplostionParticles, missileExplosionParticle, amountToSpawn);
}

engine::GameObject* ParticleFXManager::GetGoldFx() const { return ObjectPool::FirstFree(listOfGoldCollected); }

engine::GameObject* ParticleFXManager::GetExplosion() const {
  return ObjectPool::FirstFree(listOfExplostionParticles);
}

}  // namespace game
