#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace game {

class NextPanel;
class PreviousPanel;

// Flips a two-page panel while its page buttons are held and lights the indicator of the page
// shown (white, the other grey). A held button flips once: afterwards the page it acts on is no
// longer visible. The screen shows exactly one of the two pages at the start.
class PanelControl : public engine::Component {
  UPDRAFT_COMPONENT(PanelControl)
 public:
  engine::ComponentRef<NextPanel> nextPanel;
  engine::ComponentRef<PreviousPanel> previousPanel;
  engine::ObjectRef panelOne;
  engine::ObjectRef panelTwo;
  engine::ComponentRef<engine::Image> panelOneImg;
  engine::ComponentRef<engine::Image> panelTwoImg;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
