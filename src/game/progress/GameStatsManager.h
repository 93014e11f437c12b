#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "game/save/SaveRecords.h"

namespace game {

// Lifetime counters, the members of the stored record. Booster hits, missile hits and completed
// levels are counted by listening to the event hub while the manager is enabled, each followed by
// a save; the challenge tracker reads them and clears the three "since the last challenge reset"
// counters.
class GameStatsManager : public engine::Component, public GameStatsData {
  UPDRAFT_COMPONENT(GameStatsManager)
 public:
  static inline engine::InstanceRef<GameStatsManager> Instance;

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
  // Writes the record to "/playerstats.dat".
  void Save();
  // Takes the record from "/playerstats.dat" but for `powerUpHitCount`, which is counted from 0 at
  // every creation: the file holds it but it is never read back. A missing or damaged file changes
  // nothing.
  void Load();
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
