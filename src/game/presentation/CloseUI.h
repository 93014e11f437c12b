#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Pressable.h"

namespace game {

// Closes a panel: on a press of its own widget, or on the back key before the run has started.
// Every close control on screen answers the same back-key press.
class CloseUI : public engine::Pressable {
  UPDRAFT_COMPONENT(CloseUI)
 public:
  engine::ObjectRef panelName;  // the panel to close

  // Hides the panel if it is there and visible.
  void SetPanelInActive();

  void OnPress() override { SetPanelInActive(); }
  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
