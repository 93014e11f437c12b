/*
 * Animates scale and alpha from a single clock, `elapsed_`. Awake stores the rest look, OnEnable
 * rewinds the clock, and Update advances it; the last two apply the result through Pose.
 */
#include "engine/render/ScaleFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Display.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {

void ScaleFade::Configure(ComponentConfig& config) {
  config.Field("duration", duration);
  config.Field("delay", delay);
  config.Field("startScale", startScale);
  config.Field("endScale", endScale);
  config.Field("startAlpha", startAlpha);
  config.Field("endAlpha", endAlpha);
  config.Field("calmEndScale", calmEndScale);
  if (duration < 0) config.Fail("duration", "expected 0 or more seconds");
  if (delay < 0) config.Fail("delay", "expected 0 or more seconds");
  // A shape shrunk to nothing cannot be drawn.
  if (!(startScale > 0)) config.Fail("startScale", "expected a scale above 0");
  if (!(endScale > 0)) config.Fail("endScale", "expected a scale above 0");
  // Checked only when data gives it, since the default of -1 means none.
  if (config.Has("calmEndScale") && !(calmEndScale > 0)) config.Fail("calmEndScale", "expected a scale above 0");
  rest_.Reserve();
}

// Must run before the first Pose, which overwrites the very scale and alphas captured here.
void ScaleFade::Awake() { rest_.Capture(GetGameObject()); }

void ScaleFade::OnEnable() {
  elapsed_ = 0;
  Pose();
}

void ScaleFade::Update() {
  // Once over it holds still and touches nothing, so a copy left on costs nothing.
  if (elapsed_ >= delay + duration) return;
  // The step that passes the end is still posed, with progress clamped to 1, so the end state is
  // reached exactly.
  elapsed_ += Time::DeltaTime();
  Pose();
}

float ScaleFade::Progress() const {
  if (elapsed_ < delay) return 0;
  // A zero duration jumps to the end once the delay is over, avoiding a division by zero.
  if (!(duration > 0)) return 1;
  return std::clamp((elapsed_ - delay) / duration, 0.0f, 1.0f);
}

void ScaleFade::Pose() {
  const float t = Progress();
  // Only the scale is eased: halfway, t = 0.5 gives 1 - 0.125 = 0.875 of the way, while alpha
  // below follows t itself.
  const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
  const float to = Display::Current().ReducedMotion() && calmEndScale >= 0 ? calmEndScale : endScale;
  const float s = startScale + (to - startScale) * eased;
  GetTransform().SetLocalScale(rest_.Scaled(s));
  const float a = elapsed_ < delay ? 0 : std::clamp(startAlpha + (endAlpha - startAlpha) * t, 0.0f, 1.0f);
  rest_.Fade(a);
}

}  // namespace engine
