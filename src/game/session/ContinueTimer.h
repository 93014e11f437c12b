#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace game {

class ContinueButton;
class NotNow;

// The continue offer inside the continue panel, once per run after the first crash: a countdown
// bar of `timer` seconds, a continue button that asks for the rewarded advertisement (and stops the
// countdown for good), and a decline. It ends the run when the countdown runs out or the player
// declines, at once when no advertisement is ready as it opens, and grants the continue when the
// advertisement has been watched to the end. A granted continue also gives the craft its grace
// period, so that the hazard it crashed into cannot end the continued run in its first steps.
// Once the run is over the offer starts no advertisement, so a viewing that completes always buys
// the continue.
//
// The decline button is required in data: once the continue button has been pressed the countdown
// never resumes, so without a decline the offer could never end.
class ContinueTimer : public engine::Component {
  UPDRAFT_COMPONENT(ContinueTimer)
 public:
  engine::ComponentRef<engine::Slider> continueTimerSlider;
  float timer = 10;  // seconds left in the offer
  engine::ComponentRef<ContinueButton> continueButton;
  engine::ComponentRef<NotNow> notNowBtn;
  bool hasBeenPressed = false;  // the continue button was pressed: the countdown has stopped
  bool runOnce = false;         // the continue has been granted

  void MakeContinue();

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;
  // The offer on the screen, shown or not; nullptr when the screen has none.
  static const ContinueTimer* OnScreen();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
