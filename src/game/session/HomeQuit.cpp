/*
 * Polls the back key and opens the quit panel while GameManager reports the pre-start state;
 * without a GameManager or a panel the press does nothing.
 */
#include "game/session/HomeQuit.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/GameManager.h"

namespace game {

void HomeQuit::Configure(engine::ComponentConfig& config) { config.Field("quitToHome", quitToHome); }

void HomeQuit::Update() {
  if (!engine::Input::BackPressed() || !GameManager::Instance || !GameManager::Instance->IsPreStart()) return;
  if (engine::GameObject* panel = quitToHome.Get(); panel && !panel->ActiveInHierarchy()) panel->SetActive(true);
}

}  // namespace game
