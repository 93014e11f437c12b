#include "game/world/Spinner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void Spinner::Configure(engine::ComponentConfig& config) { config.Field("degreesPerSecond", degreesPerSecond); }

void Spinner::Awake() { restAngle_ = GetTransform().LocalEulerAngles().z; }

void Spinner::OnEnable() {
  elapsed_ = 0;
  Pose();
}

void Spinner::Update() {
  elapsed_ += engine::Time::DeltaTime();
  Pose();
}

void Spinner::Pose() {
  engine::Transform& t = GetTransform();
  engine::Vector3 e = t.LocalEulerAngles();
  // Kept within a turn so that a long-lived copy does not lose precision.
  e.z = restAngle_ + std::fmod(degreesPerSecond * elapsed_, 360.0f);
  t.SetLocalEulerAngles(e);
}

}  // namespace game
