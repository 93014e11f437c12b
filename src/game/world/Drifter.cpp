#include "game/world/Drifter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void Drifter::Configure(engine::ComponentConfig& config) {
  config.Field("speed", speed);
  config.Field("range", range);
  config.Field("direction", direction);
}

void Drifter::Awake() { restX_ = GetTransform().LocalPosition().x; }

void Drifter::OnEnable() {
  elapsed_ = 0;
  Pose();
}

void Drifter::Update() {
  elapsed_ += engine::Time::DeltaTime();
  Pose();
}

void Drifter::Pose() {
  float offset = 0;
  if (range > 0) {
    // A triangle wave through the rest position: out to one edge, across to the other, and back.
    const float lap = 4 * range;
    const float s = std::fmod(std::fabs(speed) * elapsed_ + range, lap);  // 0 at the far left edge
    offset = (s < 2 * range ? s : lap - s) - range;
    if (direction < 0) offset = -offset;
  }
  engine::Vector3 p = GetTransform().LocalPosition();
  p.x = restX_ + offset;
  GetTransform().SetLocalPosition(p);
}

}  // namespace game
