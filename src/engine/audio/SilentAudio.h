#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

// An output with no device: it makes no sound and keeps every playing, which is what headless runs
// and the tests look at.
class SilentAudio : public AudioOutput {
 public:
  struct Playing {
    ComponentId source;
    std::string clip;
    float volume;
    float pitch;
    bool oneShot;
  };

  void Play(ComponentId source, const AudioClip& clip, float volume, float pitch, bool oneShot) override;
  void Stop(ComponentId) override {}

  // Every playing so far, oldest first.
  const std::vector<Playing>& Played() const { return played_; }
  // Those of one source.
  std::vector<Playing> PlayedBy(ComponentId source) const;

 private:
  std::vector<Playing> played_;
};

}  // namespace engine
