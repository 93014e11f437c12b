#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/progress/challenges/ChallengeBoard.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct Challenges;

// The game screen's heads-up display. Once the run has started it switches the screen from its
// pre-start layout (title, tutorial hands and prompts, menu buttons) to the flight layout (pause
// button, distance read-out), and re-applies the switch every frame; the pre-start layout comes
// back only with a fresh load of the screen. It also holds the challenge banners, the challenge
// panel's three texts (written by the challenge tracker) and the gold-added effect through which a
// challenge's reward is paid. Every widget may be unset; a step that needs an unset one is left out,
// except that a banner with either of its two widgets unset is skipped whole.
class UIManager : public ChallengeBoard {
  UPDRAFT_COMPONENT(UIManager)
 public:
  static inline engine::InstanceRef<UIManager> Instance;

  engine::ObjectRef titleText;
  engine::ObjectRef tutHand;
  engine::ObjectRef tutHand2;
  engine::ObjectRef holdToFlyTxt;
  engine::ObjectRef moveToGlideText;
  engine::ObjectRef pauseButton;
  engine::ObjectRef settingsButton;
  engine::ObjectRef skinsButton;
  engine::ObjectRef distanceCoveredTxt;

  engine::ComponentRef<engine::Text> challengeText;  // name on the current-challenge banner
  engine::ComponentRef<engine::Image> challengeTextImg;  // the current-challenge banner
  engine::ComponentRef<engine::Text> completedChallengeText;
  engine::ComponentRef<engine::Image> completedChallengeTextImg;
  engine::ComponentRef<engine::Text> currentChallengePanelText;  // challenge panel: the name
  engine::ComponentRef<engine::Text> currentChallengeCountText;  // challenge panel: "Challenge N"
  engine::ComponentRef<engine::Text> challengeDoneVsLeft;        // challenge panel: done / total
  engine::ComponentRef<engine::Text> coinAddEffect;              // "+" and the amount paid
  float coinInactiveTimer = 0.5f;  // how long the gold-added effect stays, s of game time

  // Shows the object if it is given and not visible. With a hidden parent it stays invisible.
  static void EnableGO(engine::GameObject* object);
  // Hides the object if it is given and visible.
  static void DisableGO(engine::GameObject* object);

  void ShowCurrentChallenge(const Challenges& activeChallenge) override;
  // Also raises the challenge-completed event, but only when both banner widgets are set.
  void ShowCompletedChallenge(const Challenges& activeChallenge) override;
  // Pays `amountToAdd` into the spendable gold and saves the gold account at once, whether or not
  // the effect's widget is set; then shows the effect.
  void SetCoinAddEffectText(std::int32_t amountToAdd) override;
  // Shows the effect and (re)starts its timed hide: a second reward inside the window restarts it.
  void ShowCoinAddEffectText();

  PanelTexts ChallengePanelTexts() const override;

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Sequence SetCoinEffectInactive();
  std::uint64_t coinEffectHide_ = 0;  // the pending hide sequence; 0 when none
};

}  // namespace game
