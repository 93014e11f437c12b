#pragma once

namespace game {

// The critically damped smoothing step of the camera's slow-down, its ceiling and the banking:
// one step of length `dt` from `current` towards `target` with smoothing time `smoothTime`, no
// speed limit. `rate` is the caller's smoothing state, read and written. A step that would pass the
// target lands on it and stops.
inline float SmoothDamp(float current, float target, float& rate, float smoothTime, float dt) {
  smoothTime = smoothTime > 0.0001f ? smoothTime : 0.0001f;
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (rate + omega * change) * dt;
  rate = (rate - omega * temp) * k;
  float result = target + (change + temp) * k;
  if ((target - current > 0) == (result > target)) {
    result = target;
    rate = 0;
  }
  return result;
}

}  // namespace game
