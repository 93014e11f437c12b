/*
 * Recomputes the angle from the elapsed time on each frame instead of adding steps, so errors in
 * the angle don't build up.
 */
#include "game/world/Pendulum.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"
#include "game/world/Wave.h"

namespace game {

void Pendulum::Configure(engine::ComponentConfig& config) {
  config.Field("amplitude", amplitude);
  config.Field("period", period);
  config.Field("phase", phase);
}

void Pendulum::Awake() { restAngle_ = GetTransform().LocalEulerAngles().z; }

void Pendulum::OnEnable() {
  // Posing at once replaces the angle left from the previous activation before the first Update.
  elapsed_ = 0;
  Pose();
}

void Pendulum::Update() {
  elapsed_ += engine::Time::DeltaTime();
  Pose();
}

void Pendulum::Pose() {
  engine::Transform& t = GetTransform();
  engine::Vector3 e = t.LocalEulerAngles();
  // With the defaults, 0.5 s is a quarter turn, so the angle is rest + 45.
  e.z = restAngle_ + amplitude * Wave::Sine(elapsed_, period, phase);
  t.SetLocalEulerAngles(e);
}

}  // namespace game
