/*
 * Reads two saved numbers once, on the first frame, and can only switch the button on, never off.
 */
#include "game/presentation/RateMeManager.h"

#include "engine/core/GameObject.h"
#include "engine/runtime/Prefs.h"
#include "engine/scene/ComponentConfig.h"
#include "game/save/PrefKeys.h"

namespace game {

void RateMeManager::Configure(engine::ComponentConfig& config) { config.Field("rateMeButton", rateMeButton); }

void RateMeManager::Start() {
  // A missing count reads as 0, which is even, so a new player is not asked.
  if (engine::Prefs::GetInt(PrefKeys::DeathCount, 0) % 2 == 0) return;
  if (engine::Prefs::GetInt(PrefKeys::HasRated, 0) != 0) return;
  if (engine::GameObject* button = rateMeButton.Get(); button && !button->ActiveInHierarchy()) button->SetActive(true);
}

}  // namespace game
