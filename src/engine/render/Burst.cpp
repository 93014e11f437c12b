#include "engine/render/Burst.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {

void Burst::Configure(ComponentConfig& config) {
  config.Field("duration", duration);
  config.Field("fall", fall);
  config.Field("endScale", endScale);
  config.Field("hold", hold);
  if (duration < 0) config.Fail("duration", "expected 0 or more seconds");
  if (hold < 0 || hold > 1) config.Fail("hold", "expected a share from 0 to 1");
  if (!(endScale > 0)) config.Fail("endScale", "expected a scale above 0: a piece shrunk to nothing cannot be drawn");
  // A pooled copy is built on the first frame but wakes at its first use, deep in a run: room made
  // here keeps that first use from allocating.
  pieces_.reserve(kRoom);
  tints_.reserve(kRoom);
}

void Burst::Awake() {
  pieces_.clear();
  tints_.clear();
  for (GameObject* child : GetGameObject().Children()) {
    Transform& t = child->GetTransform();
    pieces_.push_back({&t, t.LocalPosition(), t.LocalScale()});
    for (const auto& c : child->Components())
      if (auto* s = dynamic_cast<ShapeRenderer*>(c.get())) tints_.push_back({s, s->color.a});
  }
}

void Burst::OnEnable() {
  elapsed_ = 0;
  Pose();
}

void Burst::Update() {
  // Once over it holds still and touches nothing, so a copy left on costs nothing.
  if (elapsed_ >= duration) return;
  elapsed_ += Time::DeltaTime();
  Pose();
}

void Burst::Pose() {
  const float t = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1;
  const float out = 1 - (1 - t) * (1 - t);
  const float drop = fall * t * t;
  const float grow = 1 + (endScale - 1) * t;
  for (const Piece& p : pieces_) {
    p.transform->SetLocalPosition({p.restPosition.x * out, p.restPosition.y * out - drop, p.restPosition.z});
    p.transform->SetLocalScale({p.restScale.x * grow, p.restScale.y * grow, p.restScale.z});
  }
  const float a = t >= 1 ? 0 : t <= hold ? 1 : 1 - (t - hold) / (1 - hold);
  for (const Tint& tint : tints_) tint.shape->color.a = tint.restAlpha * a;
}

}  // namespace engine
