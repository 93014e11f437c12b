#pragma once

#include "engine/core/Component.h"

namespace game {

// Turns its object steadily about the axis out of the screen: rings of balls, spinning squares
// and hexagons. Each activation starts again from the angle the object has in its template, so
// every placement of an obstacle looks the same when it comes into view.
class Spinner : public engine::Component {
  UPDRAFT_COMPONENT(Spinner)
 public:
  float degreesPerSecond = 90;  // positive turns anticlockwise

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  float restAngle_ = 0;  // the template's local z angle
  float elapsed_ = 0;    // scaled seconds since the latest activation
  void Pose();
};

}  // namespace game
