/*
 * Owns a fixed stock of gold copies that is filled once and then reused. Awake publishes the
 * singleton and empties the list, Start fills it from the template, and GetCoin then only searches
 * it, so a caller must cope with nullptr before the fill or when no copy is free.
 */
#include "game/world/CoinManager.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentConfig.h"
#include "game/world/ObjectPool.h"

namespace game {

void CoinManager::Configure(engine::ComponentConfig& config) {
  config.Field("coinToSpawn", coinToSpawn);
  config.Field("amountToSpawn", amountToSpawn);
}

void CoinManager::Awake() {
  engine::RegisterSingleton(Instance, *this);
  coinList.clear();
}

void CoinManager::Start() { ObjectPool::Fill(coinList, coinToSpawn, amountToSpawn); }

engine::GameObject* CoinManager::GetCoin() const { return ObjectPool::FirstFree(coinList); }

void CoinManager::Describe(nlohmann::json& out) const {
  out = {{"pool", coinList.size()}, {"active", engine::StateDump::ActivePositions(coinList)}};
}

}  // namespace game
