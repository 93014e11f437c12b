#include "game/progress/GameStatsManager.h"

#include "engine/runtime/StateDump.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Prefs.h"
#include "game/save/PrefKeys.h"
#include "game/save/RecordMembers.h"
#include "game/save/SaveFiles.h"
#include "game/session/EventManager.h"

namespace game {

void GameStatsManager::Awake() {
  // The newest manager takes over the reference, with no test for an earlier one.
  engine::TakeOverInstance(Instance, *this);
  Load();
}

void GameStatsManager::OnEnable() {
  // Each subscription needs its matching Unsubscribe in OnDisable, with the same object and
  // method; an event added here must be added there too.
  EventManager::OnPowerUpHit.Subscribe(this, &GameStatsManager::IncreasePowerUpHitCount);
  EventManager::OnMissileHit.Subscribe(this, &GameStatsManager::IncreaseMissileHitCount);
  EventManager::OnLevelCompleted.Subscribe(this, &GameStatsManager::IncreaseLevelCompleteCount);
}

// Also runs when the manager is destroyed with its screen, so the static lists never keep a
// manager that is gone.
void GameStatsManager::OnDisable() {
  EventManager::OnPowerUpHit.Unsubscribe(this, &GameStatsManager::IncreasePowerUpHitCount);
  EventManager::OnMissileHit.Unsubscribe(this, &GameStatsManager::IncreaseMissileHitCount);
  EventManager::OnLevelCompleted.Unsubscribe(this, &GameStatsManager::IncreaseLevelCompleteCount);
}

void GameStatsManager::IncreasePowerUpHitCount() {
  ++powerUpHitCount;
  ++totalBoostCount;
  Save();
}

void GameStatsManager::IncreaseMissileHitCount() {
  ++crashCount;
  Save();
}

void GameStatsManager::IncreaseLevelCompleteCount() {
  ++levelCompleteCount;
  Save();
}

void GameStatsManager::IncreasePlayCount() {
  ++m_gamesPlayed;
  // The play count is kept in two places, the preferences and the save record, so both are written
  // here.
  engine::Prefs::SetInt(PrefKeys::PlayCount, m_gamesPlayed);
  Save();
}

void GameStatsManager::AddToAmountSpent(std::int32_t amountToAdd) { m_totalAmountSpent += amountToAdd; }

void GameStatsManager::ResetChallengeCounts() {
  totalBoostCount = 0;
  levelCompleteCount = 0;
  crashCount = 0;
  Save();
}

void GameStatsManager::Save() {
  WriteSaveFile(engine::Engine::Current()->Data(), static_cast<const GameStatsData&>(*this));
}

void GameStatsManager::Load() {
  const auto loaded = LoadSaveFile<GameStatsData>(engine::Engine::Current()->Data());
  if (loaded.record) TakeLoaded<GameStatsData>(*this, *loaded.record, &GameStatsData::powerUpHitCount);
}

void GameStatsManager::Describe(nlohmann::json& out) const {
  // The dump shows two counters under the names they had before the manager held the record.
  DescribeMembers<GameStatsData>(
      *this, out, {{"m_totalAmountSpent", "m_amountSpent"}, {"powerUpHitCount", "m_powerupHitCount"}});
}

}  // namespace game
