#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "game/save/SaveRecords.h"

namespace game {

// The player's gold, changed only through the operations below. Gold picked up in flight is kept
// at the saving moments (a crash, a level completion, a reward, a purchase, a challenge reset):
// gold picked up since the last one is lost when the screen is left. The registered account
// listens to the craft: a gold piece collected is credited, a crash saves. The counters are the
// members of the stored record.
class CoinAccountsManager : public engine::Component, public GoldAmount {
  UPDRAFT_COMPONENT(CoinAccountsManager)
 public:
  static inline engine::InstanceRef<CoinAccountsManager> Instance;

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
  // Writes the record to "/coinAccounts.dat".
  void Save();
  // Takes the whole record from "/coinAccounts.dat"; a missing or damaged file changes nothing.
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
