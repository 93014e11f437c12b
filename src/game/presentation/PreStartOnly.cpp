/*
 * Polls the game manager every frame; without one the object stays as it is.
 */
#include "game/presentation/PreStartOnly.h"

#include "engine/core/GameObject.h"
#include "game/session/GameManager.h"

namespace game {

void PreStartOnly::Update() {
  const GameManager* gm = GameManager::Instance.Get();
  if (gm && gm->hasGameStarted) GetGameObject().SetActive(false);
}

}  // namespace game
