#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

struct Challenges;

// Where the challenge tracker shows its challenges and pays their rewards: the heads-up display,
// which registers itself as `Current` when it becomes the display's instance. Without one the
// challenges are tracked unseen, and a completed challenge goes unpaid.
class ChallengeBoard : public engine::Component {
 public:
  static inline engine::InstanceRef<ChallengeBoard> Current;

  // The challenge panel's three texts, any of them unset: the name, "Challenge N", done / total.
  struct PanelTexts {
    engine::Text* name = nullptr;
    engine::Text* number = nullptr;
    engine::Text* doneVsLeft = nullptr;
  };
  virtual PanelTexts ChallengePanelTexts() const = 0;

  virtual void ShowCurrentChallenge(const Challenges& activeChallenge) = 0;
  virtual void ShowCompletedChallenge(const Challenges& activeChallenge) = 0;
  // Pays the reward into the spendable gold and shows it.
  virtual void SetCoinAddEffectText(std::int32_t amountToAdd) = 0;
};

}  // namespace game
