/*
 * Reads each event's count with its own atomic load, so the four numbers need not belong to the
 * same moment.
 */
#include "game/session/EventManager.h"

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json EventManager::ListenerCounts() {
  return {{"OnChallengeCompleted", OnChallengeCompleted.Count()},
          {"OnLevelCompleted", OnLevelCompleted.Count()},
          {"OnPowerUpHit", OnPowerUpHit.Count()},
          {"OnMissileHit", OnMissileHit.Count()}};
}

}  // namespace game
