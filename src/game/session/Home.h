#pragma once

#include "engine/ui/Pressable.h"

namespace game {

// Leaves the run: a press restores time scale 1 if the game is paused and loads the active screen
// afresh, which starts a new run in its pre-start state.
class Home : public engine::Pressable {
  UPDRAFT_COMPONENT(Home)
 public:
  static void ReloadActiveScreen();

  void OnPress() override { ReloadActiveScreen(); }
};

}  // namespace game
