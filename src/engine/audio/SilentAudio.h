#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

// An output with no device: it makes no sound and keeps the most recent playings, which is what
// headless runs and the tests look at. The record is bounded so that a long headless session (a soak
// of a thousand runs) does not grow without end, and recording a playing allocates nothing once each
// clip's name has been seen: the record is a fixed ring of slots, and a slot points at the clip's
// name, kept once (a game has a few dozen clips).
class SilentAudio : public AudioOutput {
 public:
  struct Playing {
    ComponentId source;
    std::string clip;
    float volume;
    float pitch;
    bool oneShot;
  };

  SilentAudio();

  void Play(ComponentId source, const AudioClip& clip, float volume, float pitch, bool oneShot) override;
  void Stop(ComponentId) override {}
  void SetVolumes(float music, float effects) override {
    musicVolume_ = music;
    effectsVolume_ = effects;
  }

  // The volumes the player's levels put on the mixer last.
  float MusicVolume() const { return musicVolume_; }
  float EffectsVolume() const { return effectsVolume_; }

  // How many playings are kept; older ones are dropped first.
  static constexpr std::size_t kMaxKept = 1024;

  // A copy of the kept playings, oldest first.
  std::vector<Playing> Played() const;
  // Those of one source.
  std::vector<Playing> PlayedBy(ComponentId source) const;

 private:
  struct Slot {
    ComponentId source;
    const std::string* clip = nullptr;
    float volume = 0;
    float pitch = 0;
    bool oneShot = false;
  };
  template <class Keep>
  std::vector<Playing> Copy(Keep keep) const;

  std::set<std::string, std::less<>> names_;  // nodes stay put, so slots may point at them
  std::vector<Slot> ring_;                    // kMaxKept slots, filled from `next_` onwards
  std::size_t next_ = 0;                      // the slot the next playing goes to: the oldest once full
  std::size_t kept_ = 0;
  float musicVolume_ = 1;
  float effectsVolume_ = 1;
};

}  // namespace engine
