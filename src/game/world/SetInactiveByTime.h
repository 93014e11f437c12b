#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace game {

// Switches its object off `timeToInactive` seconds after the object's first frame. It acts once
// per lifetime: a pooled copy goes off by itself after its first use only, and not at all if
// something else switched it off first.
class SetInactiveByTime : public engine::Component {
  UPDRAFT_COMPONENT(SetInactiveByTime)
 public:
  float timeToInactive = 0;

  void Configure(engine::ComponentConfig& config) override;

 protected:
  void Start() override;

 private:
  engine::Sequence SwitchOffLater();
};

}  // namespace game
