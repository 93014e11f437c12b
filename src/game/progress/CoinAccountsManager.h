#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"

namespace game {

// The player's gold. The craft credits picked-up gold straight into the fields, and the owners of
// the listed moments (crash, level completion, challenge reward, purchase, challenge reset) call
// Save: gold picked up since the last save is lost when the screen is left.
class CoinAccountsManager : public engine::Component {
  UPDRAFT_COMPONENT(CoinAccountsManager)
 public:
  static inline engine::InstanceRef<CoinAccountsManager> Instance;

  std::int32_t goldCount = 0;         // spendable gold, shown to the player and spent on gliders
  std::int32_t currentGold = 0;       // gold of the run on this screen; 0 from the first frame
  std::int32_t currentTotalGold = 0;  // gold collected since the last challenge reset

  std::int32_t GetGoldCount() const { return goldCount; }
  void SetGoldCount(std::int32_t v) { goldCount = v; }
  std::int32_t CurrentGold() const { return currentGold; }
  void SetCurrentGold(std::int32_t v) { currentGold = v; }
  std::int32_t CurrentTotalGold() const { return currentTotalGold; }
  void SetCurrentTotalGold(std::int32_t v) { currentTotalGold = v; }

  // Writes all three counters to "/coinAccounts.dat".
  void Save();
  // Takes all three counters from "/coinAccounts.dat"; a missing or damaged file changes nothing.
  void Load();
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  // The stored run gold belongs to an earlier run.
  void Start() override { currentGold = 0; }
};

}  // namespace game
