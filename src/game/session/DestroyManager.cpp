/*
 * Reports the crash flag to the state dump by name.
 */
#include "game/session/DestroyManager.h"

#include <nlohmann/json.hpp>

namespace game {

void DestroyManager::Describe(nlohmann::json& out) const { out = {{"isDestroyed", isDestroyed}}; }

}  // namespace game
