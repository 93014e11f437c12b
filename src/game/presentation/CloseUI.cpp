/*
 * Feeds the back key into the same closing step that a press uses.
 */
#include "game/presentation/CloseUI.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/GameManager.h"

namespace game {

void CloseUI::Configure(engine::ComponentConfig& config) { config.Field("panelName", panelName); }

void CloseUI::Update() {
  // The handle is tested first because there may be no GameManager, in which case the back key
  // does nothing here.
  if (GameManager::Instance && GameManager::Instance->IsPreStart() && engine::Input::BackPressed())
    SetPanelInActive();
}

void CloseUI::SetPanelInActive() {
  if (engine::GameObject* panel = panelName.Get(); panel && panel->ActiveInHierarchy()) panel->SetActive(false);
}

}  // namespace game
