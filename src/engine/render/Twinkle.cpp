#include "engine/render/Twinkle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {
namespace {

constexpr float kTau = 6.2831853f;
constexpr float kCalmPace = 0.5f;

}  // namespace

void Twinkle::Configure(ComponentConfig& config) {
  config.Field("period", period);
  config.Field("minAlpha", minAlpha);
  config.Field("maxAlpha", maxAlpha);
  config.Field("minScale", minScale);
  config.Field("maxScale", maxScale);
  if (!(period > 0)) config.Fail("period", "expected a period of more than 0 seconds");
}

void Twinkle::Awake() {
  restScale_ = GetTransform().LocalScale();
  shapes_.clear();
  GetGameObject().GetComponents<ShapeRenderer>(shapes_);
  restAlpha_.clear();
  for (const ShapeRenderer* s : shapes_) restAlpha_.push_back(s->color.a);
}

void Twinkle::OnEnable() {
  const Vector3 p = GetTransform().Position();
  const float spot = std::sin(p.x * 12.9898f + p.y * 78.233f) * 43758.5453f;
  phase_ = spot - std::floor(spot);
  Pose();
}

void Twinkle::Update() {
  const float pace = Display::Current().ReducedMotion() ? kCalmPace : 1.0f;
  phase_ += pace * Time::DeltaTime() / period;
  phase_ -= std::floor(phase_);
  Pose();
}

float Twinkle::Level() const { return 0.5f - 0.5f * std::cos(kTau * phase_); }

void Twinkle::Pose() {
  const float level = Level();
  const float a = minAlpha + (maxAlpha - minAlpha) * level;
  for (std::size_t i = 0; i < shapes_.size(); ++i) shapes_[i]->color.a = restAlpha_[i] * a;
  const float s = Display::Current().ReducedMotion() ? (minScale + maxScale) / 2 : minScale + (maxScale - minScale) * level;
  GetTransform().SetLocalScale({restScale_.x * s, restScale_.y * s, restScale_.z});
}

}  // namespace engine
