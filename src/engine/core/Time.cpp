#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

// Outside any engine time stands still at frame 0.
Clock standing;
Clock* installed = &standing;

}  // namespace

Clock* Time::Install(Clock* clock) {
  Clock* before = installed == &standing ? nullptr : installed;
  installed = clock ? clock : &standing;
  return before;
}

float Time::DeltaTime() {
  const Clock& c = *installed;
  return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() { return installed->unscaledDeltaTime; }
float Time::FixedDeltaTime() { return installed->fixedDeltaTime; }
double Time::GameTime() { return installed->gameTime; }
double Time::UnscaledTime() { return installed->unscaledTime; }
float Time::TimeScale() { return installed->timeScale; }
void Time::SetTimeScale(float scale) { installed->timeScale = std::max(0.0f, scale); }
std::uint64_t Time::FrameCount() { return installed->frameCount; }

}  // namespace engine
