#pragma once

#include "engine/core/Component.h"
#include "engine/render/RestLook.h"

namespace engine {

// A steady glitter or pulse for as long as its object is on: every `period` seconds of game time
// the tint alpha of the object's own shape renderers swells from `minAlpha` to `maxAlpha` and back
// (times each one's template alpha), and the object's scale from `minScale` to `maxScale` times its
// template scale, in a smooth wave (eased at its low and its peak). Copies placed at different
// spots are out of step with each other (the phase follows from where the copy is when it is
// switched on), so a row of coins does not blink in unison; no random numbers are drawn.
//
// When the player asked for reduced motion the scale holds still at its middle and the wave runs
// at half the pace.
class Twinkle : public Component {
  UPDRAFT_COMPONENT(Twinkle)
 public:
  float period = 1.2f;
  float minAlpha = 0.2f;
  float maxAlpha = 1;
  float minScale = 1;
  float maxScale = 1;

  void Configure(ComponentConfig& config) override;
  // Where in the wave the object is: 0 at its low, 1 at its peak.
  float Level() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Pose();

  RestLook rest_;
  float phase_ = 0;  // 0 .. 1 of a period
};

}  // namespace engine
