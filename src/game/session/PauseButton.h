#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Pressable.h"

namespace game {

// Pauses the run on a press of its button or on the back key, while the run can still go on (in
// flight, or with the continue offer open, whose countdown the pause freezes): over game over or a
// completed level there is nothing left to pause. Its widget is shown only while pausing is offered.
//
// The screen must put it before the pause panel (whose `Resume` answers the same back key): a
// resume that ran first would hide the panel and hand this one a running game to pause again.
class PauseButton : public engine::Pressable {
  UPDRAFT_COMPONENT(PauseButton)
 public:
  engine::ObjectRef pausePanel;

  // While the run can go on: time scale 1 becomes 0 (any other scale is left alone) and the pause
  // panel is shown.
  void PauseGame();

  void OnPress() override { PauseGame(); }
  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
