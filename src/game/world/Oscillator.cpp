/*
 * Works out each pose afresh from the rest position stored in Awake and the time since activation,
 * so position errors do not add up and each activation restarts the cycle.
 */
#include "game/world/Oscillator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"
#include "game/world/Wave.h"

namespace game {

void Oscillator::Configure(engine::ComponentConfig& config) {
  config.Field("axis", axis);
  config.Field("amplitude", amplitude);
  config.Field("period", period);
  config.Field("phase", phase);
}

void Oscillator::Awake() { rest_ = GetTransform().LocalPosition(); }

void Oscillator::OnEnable() {
  elapsed_ = 0;
  Pose();
}

void Oscillator::Update() {
  elapsed_ += engine::Time::DeltaTime();
  Pose();
}

void Oscillator::Pose() {
  const float s = amplitude * Wave::Sine(elapsed_, period, phase);
  // With axis {1, 0}, amplitude 2 and a sine of 0.5, x is rest plus 1.
  GetTransform().SetLocalPosition({rest_.x + axis.x * s, rest_.y + axis.y * s, rest_.z});
}

}  // namespace game
