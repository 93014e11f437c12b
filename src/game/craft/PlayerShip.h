#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

// A simpler craft driven by a physics body: each frame it slides towards a held finger, accelerates
// towards `moveSpeed` while a finger is down and towards rest once it is lifted, and hands the
// velocity to the body, which does the moving.
class PlayerShip : public engine::Component {
  UPDRAFT_COMPONENT(PlayerShip)
 public:
  static inline engine::InstanceRef<PlayerShip> Instance;

  float moveSpeed = 0;
  float strafeSpeed = 0;
  float timeToMove = 0;
  bool isHandDown = false;
  engine::Vector3 velocity{};
  engine::Vector3 newMousePos{};
  engine::ComponentRef<engine::Rigidbody2D> rgbd;  // the body on its own object, taken on the first frame

  // moveSpeed, strafeSpeed and timeToMove have no defaults: the template must give them.
  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace game
