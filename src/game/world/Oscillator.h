#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Slides its object to and fro along a line through its template position, smoothly slowing at
// the ends: offset = `axis` × `amplitude` × sin(360° × t / `period` + `phase`), in the parent's
// frame, t counted in scaled seconds from each activation.
class Oscillator : public engine::Component {
  UPDRAFT_COMPONENT(Oscillator)
 public:
  engine::Vector2 axis{1, 0};  // direction of travel; its length scales the amplitude
  float amplitude = 1;         // units either side of the rest position
  float period = 2;            // seconds there and back; 0 or less holds still
  float phase = 0;             // degrees into the cycle at activation

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Vector3 rest_{};
  float elapsed_ = 0;
  void Pose();
};

}  // namespace game
