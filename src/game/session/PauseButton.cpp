/*
 * Sends the button, the back key and GameManager's pause for absence through one PauseGame.
 */
#include "game/session/PauseButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentConfig.h"
#include "game/session/GameManager.h"

namespace game {

void PauseButton::Configure(engine::ComponentConfig& config) { config.Field("pausePanel", pausePanel); }

void PauseButton::Update() {
  if (engine::Input::BackPressed()) PauseGame();
}

void PauseButton::PauseGame() {
  if (!GameManager::Instance || !GameManager::Instance->RunCanGoOn()) return;
  // Scale and panel are checked separately, so a repeated call while paused finds 0 and a visible
  // panel and changes nothing.
  if (engine::Time::TimeScale() == 1) engine::Time::SetTimeScale(0);
  if (engine::GameObject* panel = pausePanel.Get(); panel && !panel->ActiveInHierarchy()) panel->SetActive(true);
}

}  // namespace game
