#pragma once

#include "engine/audio/SoundLevels.h"

namespace engine {

// The current engine's sound levels: the player's volumes and mute, applied at the mixer at once;
// the frame step keeps them in the settings file. Without an engine the levels are the defaults
// and changes go nowhere.
class Sound {
 public:
  static SoundLevels Levels();
  static void SetLevels(const SoundLevels& levels);
};

}  // namespace engine
