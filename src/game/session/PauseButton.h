#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Pauses the run on a press of its button, or on the back key while the run is not over. Its widget
// is shown only once the run has started, so before the start it does nothing.
//
// The screen must put it before the pause panel (whose `Resume` answers the same back key): a
// resume that ran first would hide the panel and hand this one a running game to pause again.
class PauseButton : public engine::Component {
  UPDRAFT_COMPONENT(PauseButton)
 public:
  engine::ObjectRef pausePanel;

  // Time scale 1 becomes 0 (any other scale is left alone); the pause panel is shown.
  void PauseGame();

  bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { PauseGame(); }
  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
