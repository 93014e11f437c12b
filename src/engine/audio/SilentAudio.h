#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

// An output with no device: it makes no sound and keeps the most recent playings, which is what
// headless runs and the tests look at. The record is bounded so that a long headless session (a soak
// of a thousand runs) does not grow without end.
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

  // How many playings are kept; older ones are dropped first.
  static constexpr std::size_t kMaxKept = 1024;

  // The kept playings, oldest first.
  const std::deque<Playing>& Played() const { return played_; }
  // Those of one source.
  std::vector<Playing> PlayedBy(ComponentId source) const;

 private:
  std::deque<Playing> played_;
};

}  // namespace engine
