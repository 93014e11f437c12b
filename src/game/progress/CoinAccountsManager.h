#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"

namespace game {

// The player's gold, changed only through the operations below. Gold picked up in flight is kept
// at the saving moments (a crash, a level completion, a reward, a purchase, a challenge reset):
// gold picked up since the last one is lost when the screen is left. The registered account
// listens to the craft: a gold piece collected is credited, a crash saves.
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

  // A gold piece collected in flight: the spendable gold, the run's and the challenges' total each
  // grow by one; nothing is saved.
  void CollectPiece();
  // A reward: `amount` is paid into the spendable gold, and the account saved.
  void Credit(std::int32_t amount);
  // A purchase: `price` leaves the spendable gold and the account is saved. With less gold than
  // the price nothing changes, and the answer is false.
  bool Spend(std::int32_t price);
  // The challenges' total starts again from 0, and the account is saved.
  void ResetChallengeTotal();
  // Writes all three counters to "/coinAccounts.dat".
  void Save();
  // Takes all three counters from "/coinAccounts.dat"; a missing or damaged file changes nothing.
  void Load();
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // The stored run gold belongs to an earlier run.
  void Start() override { currentGold = 0; }

 private:
  bool listening_ = false;
};

}  // namespace game
