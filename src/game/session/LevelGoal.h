#pragma once

#include "engine/core/Component.h"
#include "engine/core/Instance.h"

namespace game {

// The level being flown, as the session sees it: whether its finish is reached, and the step to
// the next level once the completion panel shows. The level's manager registers itself as
// `Current` when it becomes the level's instance.
class LevelGoal : public engine::Component {
 public:
  static inline engine::InstanceRef<LevelGoal> Current;

  virtual bool IsLevelComplete() const = 0;
  // The next level becomes the current one and is saved.
  virtual void AdvanceLevel() = 0;
};

}  // namespace game
