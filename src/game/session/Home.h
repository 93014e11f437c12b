#pragma once

#include "engine/core/Component.h"

namespace game {

// Leaves the run: a press restores time scale 1 if the game is paused and loads the active screen
// afresh, which starts a new run in its pre-start state.
class Home : public engine::Component {
  UPDRAFT_COMPONENT(Home)
 public:
  static void ReloadActiveScreen();

  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { ReloadActiveScreen(); }
};

}  // namespace game
