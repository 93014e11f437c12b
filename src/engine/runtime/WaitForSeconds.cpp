/*
 * Suspending a sequence stamps its promise with the current game time and a wait length; waiting
 * for the next frame stores length 0.
 */
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace engine {

void WaitForSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitStart = Time::GameTime();
  p.waitSeconds = seconds;
}

void WaitForNextFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& p = h.promise();
  p.waitStart = Time::GameTime();
  p.waitSeconds = 0;
}

}  // namespace engine
