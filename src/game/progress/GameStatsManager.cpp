#include "game/progress/GameStatsManager.h"

#include "engine/runtime/StateDump.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Prefs.h"
#include "game/progress/save/PrefKeys.h"
#include "game/progress/save/SaveFiles.h"
#include "game/session/EventManager.h"

namespace game {

void GameStatsManager::Awake() {
  // The newest manager takes over the reference, with no test for an earlier one.
  engine::TakeOverInstance(Instance, *this);
  Load();
}

void GameStatsManager::OnEnable() {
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
  ++m_powerupHitCount;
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
  engine::Prefs::SetInt(PrefKeys::PlayCount, m_gamesPlayed);
  Save();
}

void GameStatsManager::AddToAmountSpent(std::int32_t amountToAdd) { m_amountSpent += amountToAdd; }

void GameStatsManager::Save() {
  GameStatsData data;
  data.m_gamesPlayed = m_gamesPlayed;
  data.m_totalCoinsCollected = m_totalCoinsCollected;
  data.m_totalScores = m_totalScores;
  data.powerUpHitCount = m_powerupHitCount;
  data.m_totalAmountSpent = m_amountSpent;
  data.totalBoostCount = totalBoostCount;
  data.crashCount = crashCount;
  data.levelCompleteCount = levelCompleteCount;
  WriteSaveFile(engine::Engine::Current()->Data(), data);
}

void GameStatsManager::Load() {
  const auto loaded = LoadSaveFile<GameStatsData>(engine::Engine::Current()->Data());
  if (!loaded.record) return;
  const GameStatsData& data = *loaded.record;
  m_gamesPlayed = data.m_gamesPlayed;
  m_totalCoinsCollected = data.m_totalCoinsCollected;
  m_totalScores = data.m_totalScores;
  totalBoostCount = data.totalBoostCount;
  m_amountSpent = data.m_totalAmountSpent;
  crashCount = data.crashCount;
  levelCompleteCount = data.levelCompleteCount;
}

void GameStatsManager::Describe(nlohmann::json& out) const {
  out = {{"m_amountSpent", m_amountSpent},
         {"m_powerupHitCount", m_powerupHitCount},
         {"totalBoostCount", totalBoostCount},
         {"m_gamesPlayed", m_gamesPlayed},
         {"levelCompleteCount", levelCompleteCount},
         {"crashCount", crashCount},
         {"m_totalCoinsCollected", m_totalCoinsCollected},
         {"m_totalScores", m_totalScores}};
}

}  // namespace game
