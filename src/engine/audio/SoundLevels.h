#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// The player's sound: music and effects volumes (0 to 1) applied at the mixer on top of every
// source's own volume, and a mute that silences both while keeping the volumes for unmuting.
struct SoundLevels {
  float music = 1;
  float effects = 1;
  bool mute = false;

  float AudibleMusic() const { return mute ? 0 : music; }
  float AudibleEffects() const { return mute ? 0 : effects; }

  // Volumes within 0 to 1; one that is not a number is full.
  SoundLevels Clamped() const {
    auto clamp = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
    return {clamp(music), clamp(effects), mute};
  }

  bool operator==(const SoundLevels&) const = default;
};

}  // namespace engine
