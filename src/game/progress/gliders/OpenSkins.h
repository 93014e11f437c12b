#pragma once

#include "engine/core/Component.h"
#include "engine/runtime/Engine.h"

namespace game {

// The game screen's button that opens the glider screen.
class OpenSkins : public engine::Component {
  UPDRAFT_COMPONENT(OpenSkins)
 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { engine::SceneManager::LoadScene("Skins"); }
};

}  // namespace game
