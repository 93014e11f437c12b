#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "game/progress/save/SaveRecords.h"

namespace game {

// The player's gold. The craft credits picked-up gold straight into the fields, and the owners of
// the listed moments (crash, level completion, challenge reward, purchase, challenge reset) call
// Save: gold picked up since the last save is lost when the screen is left. The counters are the
// members of the stored record.
class CoinAccountsManager : public engine::Component, public GoldAmount {
  UPDRAFT_COMPONENT(CoinAccountsManager)
 public:
  static inline engine::InstanceRef<CoinAccountsManager> Instance;

  // Writes the record to "/coinAccounts.dat".
  void Save();
  // Takes the whole record from "/coinAccounts.dat"; a missing or damaged file changes nothing.
  void Load();
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  // The stored run gold belongs to an earlier run.
  void Start() override { currentGold = 0; }
};

}  // namespace game
