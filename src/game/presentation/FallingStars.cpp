/*
 * Connects the star field to the finger-held event while the registered instance lives.
 */
#include "game/presentation/FallingStars.h"

#include "game/session/EventManager.h"

namespace game {

void FallingStars::Awake() {
  if (!engine::RegisterSingleton(Instance, *this)) return;
  EventManager::OnFingerHeld.Subscribe(this, &FallingStars::SpeedUp);
  listening_ = true;
}

void FallingStars::OnDestroy() {
  // An instance refused in Awake never subscribed, and the flag keeps it from unsubscribing.
  if (listening_) EventManager::OnFingerHeld.Unsubscribe(this, &FallingStars::SpeedUp);
  listening_ = false;
}

}  // namespace game
