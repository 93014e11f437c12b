#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"

namespace game {

// Lifetime counters. Booster hits, missile hits and completed levels are counted by listening to
// the event hub while the manager is enabled, each followed by a save; the challenge tracker reads
// them and clears the three "since the last challenge reset" counters.
class GameStatsManager : public engine::Component {
  UPDRAFT_COMPONENT(GameStatsManager)
 public:
  static inline engine::InstanceRef<GameStatsManager> Instance;

  std::int32_t m_amountSpent = 0;
  // Counted from 0 at every creation: the stored value is written but never read back.
  std::int32_t m_powerupHitCount = 0;
  std::int32_t totalBoostCount = 0;  // booster hits since the last challenge reset
  std::int32_t m_gamesPlayed = 0;
  std::int32_t levelCompleteCount = 0;  // completed levels since the last challenge reset
  std::int32_t crashCount = 0;          // missile hits (not every crash) since the last challenge reset
  std::int32_t m_totalCoinsCollected = 0;
  std::int32_t m_totalScores = 0;

  std::int32_t AmountSpent() const { return m_amountSpent; }
  void SetAmountSpent(std::int32_t v) { m_amountSpent = v; }
  std::int32_t PowerUpHitCount() const { return m_powerupHitCount; }
  void SetPowerUpHitCount(std::int32_t v) { m_powerupHitCount = v; }
  std::int32_t TotalBoostCount() const { return totalBoostCount; }
  void SetTotalBoostCount(std::int32_t v) { totalBoostCount = v; }
  std::int32_t GamesPlayed() const { return m_gamesPlayed; }
  void SetGamesPlayed(std::int32_t v) { m_gamesPlayed = v; }
  std::int32_t LevelCompleteCount() const { return levelCompleteCount; }
  void SetLevelCompleteCount(std::int32_t v) { levelCompleteCount = v; }
  std::int32_t CrashCount() const { return crashCount; }
  void SetCrashCount(std::int32_t v) { crashCount = v; }
  std::int32_t TotalCoinsCollected() const { return m_totalCoinsCollected; }
  void SetTotalCoinsCollected(std::int32_t v) { m_totalCoinsCollected = v; }
  std::int32_t TotalScores() const { return m_totalScores; }
  void SetTotalScores(std::int32_t v) { m_totalScores = v; }

  void IncreasePowerUpHitCount();
  void IncreaseMissileHitCount();
  void IncreaseLevelCompleteCount();
  // Also stores the new count under "PlayCount". Nothing in the game calls it at present.
  void IncreasePlayCount();
  // Not saved until the next counted event. Nothing in the game calls it at present.
  void AddToAmountSpent(std::int32_t amountToAdd);

  // The counts since the last challenge reset (boosters, completed levels, missile hits) start
  // again from 0, and the statistics are saved.
  void ResetChallengeCounts();
  // Writes all eight counters to "/playerstats.dat".
  void Save();
  // Takes every counter but the booster hits from "/playerstats.dat"; a missing or damaged file
  // changes nothing.
  void Load();
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
