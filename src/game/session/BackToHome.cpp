#include "game/session/BackToHome.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/progress/gliders/SkinsManager.h"

namespace game {

void BackToHome::HandleBackActivity() {
  if (SkinsManager* skins = SkinsManager::Instance.Get()) skins->SaveGame();
  engine::SceneManager::LoadScene(1);
}

void BackToHome::Update() {
  if (engine::Input::BackPressed()) HandleBackActivity();
}

}  // namespace game
