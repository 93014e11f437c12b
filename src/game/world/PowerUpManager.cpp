/*
 * Makes the booster pool once at start and lends out its first inactive copy. Awake empties the
 * list before Start appends to it, so the pool holds only this component's copies; with no
 * template it stays empty and GetPowerUp gives nullptr.
 */
#include "game/world/PowerUpManager.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentConfig.h"
#include "game/world/ObjectPool.h"

namespace game {

void PowerUpManager::Configure(engine::ComponentConfig& config) {
  config.Field("gliderBoosterPowerUp", gliderBoosterPowerUp);
  config.Field("amountToSpawn", amountToSpawn);
}

void PowerUpManager::Awake() {
  engine::RegisterSingleton(Instance, *this);
  boosterPowerUpList.clear();
}

void PowerUpManager::Start() { ObjectPool::Fill(boosterPowerUpList, gliderBoosterPowerUp, amountToSpawn); }

engine::GameObject* PowerUpManager::GetPowerUp() const { return ObjectPool::FirstFree(boosterPowerUpList); }

void PowerUpManager::Describe(nlohmann::json& out) const {
  out = {{"pool", boosterPowerUpList.size()}, {"active", engine::StateDump::ActivePositions(boosterPowerUpList)}};
}

}  // namespace game
