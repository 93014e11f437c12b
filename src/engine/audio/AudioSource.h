#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// A sound source on a scene object. It plays clips through the current output at its current
// volume and pitch, and reports whether it is still playing: a clip lasts its length divided by
// the pitch, in real (unscaled) time, since a paused game does not stop a sound already playing.
class AudioSource : public Component {
  UPDRAFT_COMPONENT(AudioSource)
 public:
  float volume = 1;  // 0 to 1
  float pitch = 1;   // 1 is normal speed

  // Plays `clip` in place of whatever the source was playing.
  void Play(const AudioClip& clip);
  // Plays `clip` once, mixed over whatever the source is already playing.
  void PlayOneShot(const AudioClip& clip);
  void Stop();
  bool IsPlaying() const;

  void Configure(ComponentConfig& config) override;

 private:
  void StartPlaying(const AudioClip& clip, bool oneShot);

  double playingUntil_ = 0;  // unscaled clock
};

}  // namespace engine
