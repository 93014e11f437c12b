/*
 * Keeps three separate pools of effects, filled at start from three templates and searched
 * independently, so running out of one effect does not affect the others. Awake registers the
 * instance and empties the lists, which has to come before Start because Fill appends.
 */
#include "game/world/ShockWavePoolKing.h"

#include "engine/runtime/StateDump.h"
#include "engine/scene/ComponentConfig.h"
#include "game/world/ObjectPool.h"

namespace game {

void ShockWavePoolKing::Configure(engine::ComponentConfig& config) {
  config.Field("shockwave", shockwave);
  config.Field("gliderBoostFX", gliderBoostFX);
  config.Field("gliderFX", gliderFX);
  config.Field("amountToSpawn", amountToSpawn);
}

void ShockWavePoolKing::Awake() {
  engine::RegisterSingleton(Instance, *this);
  shockwaveList.clear();
  gliderBoostFXList.clear();
  gliderFXList.clear();
}

void ShockWavePoolKing::Start() {
  // The count applies to each pool, so an amount of 2 makes six copies in all. A template left
  // unset gives an empty pool, and its getter then returns nullptr.
  ObjectPool::Fill(shockwaveList, shockwave, amountToSpawn);
  ObjectPool::Fill(gliderBoostFXList, gliderBoostFX, amountToSpawn);
  ObjectPool::Fill(gliderFXList, gliderFX, amountToSpawn);
}

void ShockWavePoolKing::Describe(nlohmann::json& out) const {
  const auto pool = [](const std::vector<engine::ObjectRef>& list) {
    return nlohmann::json{{"pool", list.size()}, {"active", engine::StateDump::ActivePositions(list)}};
  };
  out = {
      {"shockwave", pool(shockwaveList)}, {"gliderBoostFX", pool(gliderBoostFXList)}, {"gliderFX", pool(gliderFXList)}};
}

engine::GameObject* ShockWavePoolKing::GetShockWave() const { return ObjectPool::FirstFree(shockwaveList); }

engine::GameObject* ShockWavePoolKing::GetGliderBoostFX() const { return ObjectPool::FirstFree(gliderBoostFXList); }

engine::GameObject* ShockWavePoolKing::GetGliderFX() const { return ObjectPool::FirstFree(gliderFXList); }

}  // namespace game
