#pragma once

#include "engine/core/Ids.h"

namespace engine {

class InputState;
class World;

// Hands the pointer to widgets. At a press, the topmost active widget under the pointer that is a
// raycast target is hit (the last one in hierarchy order); from it up through its parents, the first
// object with a live component that handles the pointer gets OnPointerDown on each such component.
// At the release the same object, if it still lives, gets OnPointerUp, wherever the pointer is.
class PointerRouter {
 public:
  void Dispatch(World& world, const InputState& input);
  // Forgets the pressed object (a screen load).
  void Reset() { target_ = {}; }

 private:
  ObjectId target_{};
};

}  // namespace engine
