/*
 * Reads the current engine's clock for game code; SetTimeScale is the one call here that writes to
 * it.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/runtime/Engine.h"

namespace engine {

float Time::DeltaTime() {
  const Clock& c = Engine::Current()->GetClock();
  // Inside a fixed step this gives the fixed length, so one formula serves both kinds of step.
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() { return Engine::Current()->GetClock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Engine::Current()->GetClock().fixedDeltaTime; }
double Time::GameTime() { return Engine::Current()->GetClock().gameTime; }
double Time::UnscaledTime() { return Engine::Current()->GetClock().unscaledTime; }
float Time::TimeScale() { return Engine::Current()->GetClock().timeScale; }
// A negative scale is stored as 0; 0.5 stays 0.5.
void Time::SetTimeScale(float scale) { Engine::Current()->GetClock().timeScale = std::max(0.0f, scale); }
std::uint64_t Time::FrameCount() { return Engine::Current()->GetClock().frameCount; }

}  // namespace engine
