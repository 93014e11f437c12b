#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace game {

// The heads-up display of the game screen. Once the run has started it switches the screen from
// its pre-start layout (title, tutorial hands and prompts, menu buttons) to the flight layout (pause
// button, distance read-out), and re-applies the switch every frame; the pre-start layout comes back
// only with a fresh load of the screen. It also shows the gold-added effect for `coinInactiveTimer`
// seconds of scaled time after the latest reward.
class UIManager : public engine::Component {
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
  engine::ObjectRef coinAddEffect;  // a text widget: a plus sign and the amount
  float coinInactiveTimer = 0.5f;   // seconds the gold-added effect stays up

  // Hide a visible object / show a hidden one; a missing object is left out.
  static void DisableGO(engine::GameObject* go);
  static void EnableGO(engine::GameObject* go);

  // Shows the gold-added effect and (re)starts its timed hide: a second reward inside the window
  // keeps the effect up until `coinInactiveTimer` after that reward.
  void ShowCoinAddEffectText();

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Sequence SetCoinEffectInactive();

  std::uint64_t coinEffectHide_ = 0;  // the pending hide, 0 when none
};

}  // namespace game
