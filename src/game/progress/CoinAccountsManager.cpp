#include "game/progress/CoinAccountsManager.h"

#include "engine/runtime/StateDump.h"
#include "engine/runtime/Engine.h"
#include "game/progress/save/SaveFiles.h"

namespace game {

void CoinAccountsManager::Awake() {
  engine::RegisterSingleton(Instance, *this);
  // A duplicate loads too; its object is already on its way out.
  Load();
}

void CoinAccountsManager::Save() {
  WriteSaveFile(engine::Engine::Current()->Data(), GoldAmount{goldCount, currentGold, currentTotalGold});
}

void CoinAccountsManager::Load() {
  const auto loaded = LoadSaveFile<GoldAmount>(engine::Engine::Current()->Data());
  if (!loaded.record) return;
  goldCount = loaded.record->goldCount;
  currentGold = loaded.record->currentGold;
  currentTotalGold = loaded.record->currentTotalGold;
}

void CoinAccountsManager::Describe(nlohmann::json& out) const {
  out = {{"goldCount", goldCount}, {"currentGold", currentGold}, {"currentTotalGold", currentTotalGold}};
}

}  // namespace game
