#pragma once

#include "engine/ui/Pressable.h"

namespace game {

// The glider screen's way back: its button or the back key stores the glider choices and loads
// the game screen, in its pre-start state. Without a glider catalogue manager nothing is stored.
class BackToHome : public engine::Pressable {
  UPDRAFT_COMPONENT(BackToHome)
 public:
  void HandleBackActivity();

  void OnPress() override { HandleBackActivity(); }

 protected:
  void Update() override;
};

}  // namespace game
