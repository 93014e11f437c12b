#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleEmitter.h"

namespace game {

// The star field's emitter: the registered one speeds the stars up whenever the craft reports a
// finger held (and never slows them again); the glider zone hides and shows the star objects itself.
class FallingStars : public engine::Component {
  UPDRAFT_COMPONENT(FallingStars)
 public:
  static inline engine::InstanceRef<FallingStars> Instance;

  engine::ComponentRef<engine::ParticleEmitter> ps;  // the emitter on this object, taken on the first frame

  engine::ParticleEmitter* PS() const { return ps.Get(); }
  // The start speed of newly emitted stars; nothing happens before the first frame took the emitter.
  void SetStartSpeed(float value) {
    if (engine::ParticleEmitter* e = ps.Get()) e->startSpeed = value;
  }

 protected:
  void Awake() override;
  void Start() override { ps = GetGameObject().GetComponent<engine::ParticleEmitter>(); }
  void OnDestroy() override;

 private:
  static constexpr float kStarSpeedWhileHeld = 8;
  void SpeedUp() { SetStartSpeed(kStarSpeedWhileHeld); }
  bool listening_ = false;
};

}  // namespace game
