#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Opens a panel when a button's click calls `OpenPanel`.
class OpenUI : public engine::Component {
  UPDRAFT_COMPONENT(OpenUI)
 public:
  engine::ObjectRef panelToOpen;

  // Shows the panel if it is there and hidden.
  void OpenPanel();

  void Configure(engine::ComponentConfig& config) override;
};

}  // namespace game
