#pragma once

#include "engine/core/Component.h"
#include "engine/render/RestLook.h"

namespace engine {

// Plays a grow-and-fade once per activation (a ring that spreads, a flash that swells): over
// `duration` seconds of game time after `delay`, the object's scale goes from `startScale` to
// `endScale` times its template scale, fast at first and slowing (an ease-out), and the tint alpha
// of the object's own shape renderers from `startAlpha` to `endAlpha` times each one's template
// alpha. During the delay the shapes are hidden. After the end they hold the end state: the
// effect's timed switch-off decides when it goes. Each activation plays it again from the start.
//
// When the player asked for reduced motion the scale ends at `calmEndScale` instead, where one is
// set: a wave that only fades in place, say. Scales are above 0.
class ScaleFade : public Component {
  UPDRAFT_COMPONENT(ScaleFade)
 public:
  float duration = 0.4f;
  float delay = 0;
  float startScale = 1;
  float endScale = 1;
  float startAlpha = 1;
  float endAlpha = 0;
  float calmEndScale = -1;  // none (below 0): the same as `endScale`

  void Configure(ComponentConfig& config) override;
  // 0 at the start, 1 from the end on; scaled seconds since the latest activation.
  float Progress() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Pose();

  RestLook rest_;
  float elapsed_ = 0;
};

}  // namespace engine
