/*
 * Keeps the gold counters in memory and writes them out as one record. Pickups and crashes arrive
 * through the event hub, while rewards, purchases and challenge resets are direct calls that save
 * at once. The record is loaded at creation, before Start clears the run's gold.
 */
#include "game/progress/CoinAccountsManager.h"

#include "engine/runtime/StateDump.h"
#include "engine/runtime/Engine.h"
#include "game/save/RecordMembers.h"
#include "game/save/SaveFiles.h"
#include "game/session/EventManager.h"

namespace game {

void CoinAccountsManager::Awake() {
  // Only the manager that wins registration subscribes: a second listener would write its own
  // counters over the same file at a crash.
  if (engine::RegisterSingleton(Instance, *this)) {
    EventManager::OnGoldCollected.Subscribe(this, &CoinAccountsManager::CollectPiece);
    EventManager::OnCrashed.Subscribe(this, &CoinAccountsManager::Save);
    listening_ = true;
  }
  // A duplicate loads too; its object is already on its way out.
  Load();
}

void CoinAccountsManager::OnDestroy() {
  if (!listening_) return;
  EventManager::OnGoldCollected.Unsubscribe(this, &CoinAccountsManager::CollectPiece);
  EventManager::OnCrashed.Unsubscribe(this, &CoinAccountsManager::Save);
  listening_ = false;
}

void CoinAccountsManager::CollectPiece() {
  ++goldCount;
  ++currentGold;
  ++currentTotalGold;
}

void CoinAccountsManager::Credit(std::int32_t amount) {
  goldCount += amount;
  Save();
}

bool CoinAccountsManager::Spend(std::int32_t price) {
  // A price equal to the balance passes: 50 gold at a price of 50 leaves 0.
  if (goldCount < price) return false;
  goldCount -= price;
  Save();
  return true;
}

void CoinAccountsManager::ResetChallengeTotal() {
  currentTotalGold = 0;
  Save();
}

void CoinAccountsManager::Save() {
  // The cast selects the record base, so component state such as listening_ stays out of the file.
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
