#pragma once

#include "engine/core/Component.h"

namespace game {

// Rings the glider picture the player tapped last on the glider screen: the one whose status the
// line below shows and whose glider the buy button acts on. Every frame it lays its own image over
// the focused picture, `margin` screen units larger on each side, so that it shows around the
// equipped picture's own frame when both mark the same glider.
class GliderFocusFrame : public engine::Component {
  UPDRAFT_COMPONENT(GliderFocusFrame)
 public:
  float margin = 8;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Update() override;
};

}  // namespace game
