/*
 * Sets hasGameStarted on a press; without a GameManager the press does nothing.
 */
#include "game/session/TapToStart.h"

#include "game/session/GameManager.h"

namespace game {

void TapToStart::OnPointerDown() {
  if (GameManager::Instance && !GameManager::Instance->hasGameStarted) GameManager::Instance->hasGameStarted = true;
}

}  // namespace game
