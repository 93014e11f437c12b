/*
 * Copies the craft's height into the level's currentLevelExp during a run, replacing the value
 * rather than adding to it, so a lower height also lowers it.
 */
#include "game/craft/ShipDistanceTracker.h"

#include "engine/core/GameObject.h"
#include "game/progress/LevelManager.h"
#include "game/session/DestroyManager.h"
#include "game/session/GameManager.h"

namespace game {

void ShipDistanceTracker::Start() { currentYPos = Height(); }

void ShipDistanceTracker::FixedUpdate() {
  const GameManager* session = GameManager::Instance.Get();
  const DestroyManager* destroyed = DestroyManager::Instance.Get();
  LevelManager* level = LevelManager::Instance.Get();
  // While this test fails, both the stored height and the level keep their last values.
  if (!session || !session->hasGameStarted || !destroyed || destroyed->isDestroyed || session->isGameOver || !level)
    return;
  currentYPos = Height();
  level->currentLevelExp = currentYPos;
}

std::int32_t ShipDistanceTracker::Height() const {
  return static_cast<std::int32_t>(GetTransform().Position().y);
}

}  // namespace game
