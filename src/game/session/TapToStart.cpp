#include "game/session/TapToStart.h"

#include "game/craft/Ship.h"
#include "game/session/GameManager.h"

namespace game {

void TapToStart::OnPress() {
  if (!GameManager::Instance || GameManager::Instance->hasGameStarted) return;
  GameManager::Instance->hasGameStarted = true;
  if (Ship::Instance) Ship::Instance->TakeStartPress();
}

}  // namespace game
