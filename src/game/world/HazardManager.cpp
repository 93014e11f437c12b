#include "game/world/HazardManager.h"

#include "engine/scene/ComponentConfig.h"
#include "game/world/ObjectPool.h"

namespace game {

void HazardManager::Configure(engine::ComponentConfig& config) {
  config.Field("missileExplosionParticle", missileExplosionParticle);
  config.Field("amountToSpawn", amountToSpawn);
}

void HazardManager::Awake() {
  engine::RegisterSingleton(Instance, *this);
  listOfMissile.clear();
}

void HazardManager::Start() { ObjectPool::Fill(listOfMissile, missileExplosionParticle, amountToSpawn); }

engine::GameObject* HazardManager::GetMissile() const { return ObjectPool::FirstFree(listOfMissile); }

}  // namespace game
