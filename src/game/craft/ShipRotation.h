#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Banks the glider's visual while the finger drags sideways and puts it upright when the finger is
// lifted. The drag is measured per displayed frame: any drag beyond 0.03 units in a frame aims the
// bank at 20 degrees plus one degree per unit of drag, towards the drag (a drag to the right turns
// the glider clockwise). It belongs on a child of the craft: the craft moves along its own axes.
class ShipRotation : public engine::Component {
  UPDRAFT_COMPONENT(ShipRotation)
 public:
  float rotateAngle = 0;           // current bank, degrees; kept when the finger is lifted
  engine::Vector3 newMousePos{};   // finger in world coordinates, this frame
  engine::Vector3 lastPos{};       // finger in world coordinates, previous frame
  engine::Vector3 delta{};         // newMousePos - lastPos
  float f = 0;                     // direction of the drag: 1, -1, or 0 for a drag too small to count
  float refFloat = 0;              // smoothing state of both smoothing calls
  float smoothTime = 0.08f;        // back to upright, s
  float turnTime = 0.05f;          // into a bank, s

  // One held frame of banking for a drag of `dragX` world units since the previous frame, `dt` the
  // frame time. Turns the object to match.
  void Bank(float dragX, float dt);

  // The banking visual of the registered craft, switched off or not; null without a craft.
  static const ShipRotation* OfCraft();

  void Configure(engine::ComponentConfig& config) override;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Update() override;
};

}  // namespace game
