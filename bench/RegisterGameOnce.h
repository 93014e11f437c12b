#pragma once

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "game/GameRegistration.h"

namespace bench {

// Registers the engine's and the game's components, once per process however often it is called,
// with the log kept off the benchmark's output.
inline void RegisterGameOnce() {
  static const bool registered = [] {
    engine::Log::SetEchoToStderr(false);
    engine::RegisterEngineComponents();
    game::RegisterGame();
    return true;
  }();
  (void)registered;
}

}  // namespace bench
