#pragma once

#include "engine/core/Component.h"

namespace game {

// The glow round the glider in the glider zone: while its object is on it sits on the craft,
// every frame after the craft has moved, and it switches its object off at the first frame in
// which no zone is running (no craft, no zone manager, or the zone is over), so a copy handed out
// at a booster pickup lasts exactly as long as the zone.
class GliderZoneGlow : public engine::Component {
  UPDRAFT_COMPONENT(GliderZoneGlow)

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void FollowCraft();
};

}  // namespace game
