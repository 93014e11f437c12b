/*
 * Looks the panel up at each call, so a click does nothing when the reference yields no object.
 */
#include "game/presentation/OpenUI.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void OpenUI::Configure(engine::ComponentConfig& config) { config.Field("panelToOpen", panelToOpen); }

void OpenUI::OpenPanel() {
  if (engine::GameObject* panel = panelToOpen.Get(); panel && !panel->ActiveInHierarchy()) panel->SetActive(true);
}

}  // namespace game
