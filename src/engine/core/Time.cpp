/*
 * Switches the clocks that Time reads, falling back to the standing ones so that `installed_` is
 * never null.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Clock* Time::Install(Clock* clock) {
  Clock* before = installed_ == &standing_ ? nullptr : installed_;
  installed_ = clock ? clock : &standing_;
  return before;
}

void Time::SetTimeScale(float scale) { installed_->timeScale = std::max(0.0f, scale); }

}  // namespace engine
