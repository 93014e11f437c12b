/*
 * Lifts a time scale of 0 before loading the active scene by its name; any other scale passes
 * through unchanged.
 */
#include "game/session/Home.h"

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"

namespace game {

void Home::ReloadActiveScreen() {
  if (engine::Time::TimeScale() == 0) engine::Time::SetTimeScale(1);
  const std::string active = engine::SceneManager::GetActiveSceneName();
  engine::SceneManager::LoadScene(active);
}

}  // namespace game
