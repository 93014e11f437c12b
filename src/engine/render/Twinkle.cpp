#include "engine/render/Twinkle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {
namespace {

constexpr float kCalmPace = 0.5f;

}  // namespace

void Twinkle::Configure(ComponentConfig& config) {
  config.Field("period", period);
  config.Field("minAlpha", minAlpha);
  config.Field("maxAlpha", maxAlpha);
  config.Field("minScale", minScale);
  config.Field("maxScale", maxScale);
  if (!(period > 0)) config.Fail("period", "expected a period of more than 0 seconds");
  if (!(minScale > 0) || !(maxScale > 0))
    config.Fail(minScale > 0 ? "maxScale" : "minScale", "expected a scale above 0");
  rest_.Reserve();
}

void Twinkle::Awake() { rest_.Capture(GetGameObject()); }

void Twinkle::OnEnable() {
  const Vector3 p = GetTransform().Position();
  const float spot = std::sin(p.x * 12.9898f + p.y * 78.233f) * 43758.5453f;
  phase_ = spot - std::floor(spot);
  Pose();
}

void Twinkle::Update() {
  const float pace = Display::Current().ReducedMotion() ? kCalmPace : 1.0f;
  phase_ += pace * Time::DeltaTime() / period;
  // The wave wraps only when it leaves its period: within it the floor is 0 (a libm call a glint a
  // frame for nothing).
  if (!(phase_ >= 0 && phase_ < 1)) phase_ -= std::floor(phase_);
  Pose();
}

// A smoothed triangle: rises from 0 to 1 and back once a period, easing at both ends, for a few
// multiplications (dozens of coins glint every frame).
float Twinkle::Level() const {
  const float up = 1 - std::fabs(2 * phase_ - 1);
  return up * up * (3 - 2 * up);
}

void Twinkle::Pose() {
  const float level = Level();
  const float a = minAlpha + (maxAlpha - minAlpha) * level;
  rest_.Fade(a);
  // An unchanging scale is left alone: every moved transform makes the physics look at its
  // colliders again, and a coin's glint has no business costing that.
  if (minScale == maxScale) return;
  const float s =
      Display::Current().ReducedMotion() ? (minScale + maxScale) / 2 : minScale + (maxScale - minScale) * level;
  const Vector3 scale = rest_.Scaled(s);
  if (!(GetTransform().LocalScale() == scale)) GetTransform().SetLocalScale(scale);
}

}  // namespace engine
