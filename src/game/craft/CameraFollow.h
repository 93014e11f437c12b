#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/session/CourseCamera.h"

namespace game {

class Ship;

// The main camera's climb. It does not chase the craft's position: it copies the craft's climb
// model (the craft's target speed and acceleration, both starting from rest), so the two climb in
// step, and it pulls the craft back below a ceiling 1.5 units under its centre. After a crash it
// stands still; after the level is complete it runs on past the finish line and glides to a halt.
//
// Its first frame must come after the craft's creation.
class CameraFollow : public CourseCamera {
  UPDRAFT_COMPONENT(CameraFollow)
 public:
  static inline engine::InstanceRef<CameraFollow> Instance;

  engine::ComponentRef<Ship> ship;  // taken on the camera's first frame
  float refFloat = 0;               // smoothing state of the end-of-level slow-down
  float refCorrection = 0;          // smoothing state of the ceiling
  engine::Vector3 velocity{};       // only y changes

  // How far past the finish line the camera's centre runs before it slows down, and how far
  // below its centre the ceiling sits.
  static constexpr float kRunOutPastFinish = 4.2f;
  static constexpr float kCeilingBelowCentre = 1.5f;
  void Describe(nlohmann::json& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void Climb(float dt);
  void HoldBelowCeiling(float dt);
  void Publish();
};

}  // namespace game
