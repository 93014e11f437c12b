/*
 * Polls the back key every frame and sends it through the same handler as the button, which saves
 * before it asks for scene 1.
 */
#include "game/progress/gliders/BackToHome.h"

#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "game/progress/gliders/SkinsManager.h"

namespace game {

void BackToHome::Update() {
  if (engine::Input::BackPressed()) HandleBackActivity();
}

void BackToHome::HandleBackActivity() {
  if (SkinsManager* skins = SkinsManager::Instance.Get()) skins->SaveGame();
  engine::SceneManager::LoadScene(1);
}

}  // namespace game
