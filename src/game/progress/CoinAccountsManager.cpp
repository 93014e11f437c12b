#include "game/progress/CoinAccountsManager.h"

#include "engine/app/StateDump.h"
#include "engine/runtime/Engine.h"
#include "game/progress/save/RecordMembers.h"
#include "game/progress/save/SaveFiles.h"

namespace game {

void CoinAccountsManager::Awake() {
  engine::RegisterSingleton(Instance, *this);
  // A duplicate loads too; its object is already on its way out.
  Load();
}

void CoinAccountsManager::Save() {
  WriteSaveFile(engine::Engine::Current()->Data(), static_cast<const GoldAmount&>(*this));
}

void CoinAccountsManager::Load() {
  const auto loaded = LoadSaveFile<GoldAmount>(engine::Engine::Current()->Data());
  if (!loaded.record) return;
  TakeLoaded<GoldAmount>(*this, *loaded.record);
}

void CoinAccountsManager::Describe(nlohmann::json& out) const {
  DescribeMembers<GoldAmount>(*this, out);
}

}  // namespace game
