#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"

namespace game {

// The glider as the floors below the craft see it: the run, the course and the level read its
// object and how far it has flown, and hand it the start press and a granted continue. The craft
// registers itself as `Current` when it becomes the craft's instance.
class Craft : public engine::Component {
 public:
  static inline engine::InstanceRef<Craft> Current;

  // Grows while the finger is down, from 0 at the start of the run.
  virtual float DistanceTraveled() const = 0;
  // The press on the start area: the next flying step takes it as a finger down.
  virtual void TakeStartPress() = 0;
  // A grace period during which a pending crash does not take effect (a granted continue).
  virtual void SetRespawn(bool v) = 0;
};

}  // namespace game
