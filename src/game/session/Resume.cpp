/*
 * Reverses PauseButton::PauseGame with the same two separate checks: a scale of 0 returns to 1 and
 * a visible panel is hidden, so a call with nothing paused changes nothing.
 */
#include "game/session/Resume.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void Resume::Configure(engine::ComponentConfig& config) { config.Field("pausePanel", pausePanel); }

void Resume::Update() {
  if (engine::Input::BackPressed()) ResumeGame();
}

void Resume::ResumeGame() {
  if (engine::Time::TimeScale() == 0) engine::Time::SetTimeScale(1);
  if (engine::GameObject* panel = pausePanel.Get(); panel && panel->ActiveInHierarchy()) panel->SetActive(false);
}

}  // namespace game
