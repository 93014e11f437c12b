#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// Keeps its object at a fixed offset from the game camera, every frame and every physics step,
// so that the spawners that place things relative to themselves (gold, the booster) climb with
// the view. Put it before the spawner on the same object: components run in their order. It only
// reads where the camera is; moving the camera is CameraFollow's.
class OffsetFromCamera : public engine::Component {
  UPDRAFT_COMPONENT(OffsetFromCamera)
 public:
  engine::Vector3 offset{};

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void FixedUpdate() override { Follow(); }
  void Update() override { Follow(); }

 private:
  void Follow();
};

}  // namespace game
