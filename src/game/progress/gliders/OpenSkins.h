#pragma once

#include "engine/runtime/Engine.h"
#include "engine/ui/Pressable.h"

namespace game {

// The game screen's button that opens the glider screen.
class OpenSkins : public engine::Pressable {
  UPDRAFT_COMPONENT(OpenSkins)
 public:
  void OnPress() override { engine::SceneManager::LoadScene("Skins"); }
};

}  // namespace game
