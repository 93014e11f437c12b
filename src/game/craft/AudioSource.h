#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class ComponentConfig;
}

namespace game {

// A clip of the effect list: its name and how long one playing of it lasts.
struct AudioClip {
  std::string name;
  float length = 0;  // seconds
};

// A sound source on a scene object: it plays clips once, mixed over whatever it is already playing,
// at its current volume and pitch, and reports whether it is still playing. Until the mixer is
// wired in it makes no sound; every playing is kept in `played`, which is what the headless runs and
// the tests look at. A clip lasts its length divided by the pitch, in real (unscaled) time, since a
// paused game does not stop a sound that is already playing.
class AudioSource : public engine::Component {
  UPDRAFT_COMPONENT(AudioSource)
 public:
  struct Playing {
    std::string clip;
    float volume;
    float pitch;
  };

  float volume = 1;  // 0 to 1
  float pitch = 1;   // 1 is normal speed
  std::vector<Playing> played;

  void PlayOneShot(const AudioClip& clip);
  bool IsPlaying() const;

  void Configure(engine::ComponentConfig& config) override;

 private:
  double playingUntil_ = 0;  // unscaled clock
};

}  // namespace game
