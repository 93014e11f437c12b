/*
 * Polls the back key every frame and answers a press by loading scene 1.
 */
#include "game/session/BackToHome.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace game {

void BackToHome::Update() {
  if (engine::Input::BackPressed()) HandleBackActivity();
}

void BackToHome::HandleBackActivity() { engine::SceneManager::LoadScene(1); }

}  // namespace game
