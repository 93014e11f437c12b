#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

// A screen that must go on while its window is in the background (a network screen, whose messages
// are handled by its frames) carries one of these: while one is live, the game keeps running frames
// without the focus, at its full rate. Everywhere else the game stands still without the focus.
//
//   {"type": "RunInBackground"}
class RunInBackground : public Component {
  UPDRAFT_COMPONENT(RunInBackground)
 public:
  static bool AnyLive(const World& world) {
    bool found = false;
    world.ForEach<RunInBackground>([&](RunInBackground&) {
      found = true;
      return false;
    });
    return found;
  }
};

}  // namespace engine
