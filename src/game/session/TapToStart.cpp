/*
 * The first press raises the shared start flag, then passes to the craft; once the flag is up,
 * presses do nothing.
 */
#include "game/session/TapToStart.h"

#include "game/session/Craft.h"
#include "game/session/GameManager.h"

namespace game {

void TapToStart::OnPress() {
  if (!GameManager::Instance || GameManager::Instance->hasGameStarted) return;
  GameManager::Instance->hasGameStarted = true;
  if (Craft::Current) Craft::Current->TakeStartPress();
}

}  // namespace game
