/*
 * Sends clips to the current output and works out from the unscaled clock when they end, without
 * asking the output.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"

namespace engine {

void AudioSource::Configure(ComponentConfig& config) {
  config.Field("volume", volume);
  config.Field("pitch", pitch);
}

void AudioSource::Play(const AudioClip& clip) {
  // Forgets the replaced sound's end, which could otherwise outlast the new clip through the max
  // in StartPlaying.
  playingUntil_ = 0;
  StartPlaying(clip, false);
}

void AudioSource::PlayOneShot(const AudioClip& clip) { StartPlaying(clip, true); }

void AudioSource::StartPlaying(const AudioClip& clip, bool oneShot) {
  AudioOutput::Current().Play(Id(), clip, volume, pitch, oneShot);
  // A pitch of 0 or less would never finish the clip; such a playing is taken as silent.
  if (pitch <= 0) return;
  // A 3 s clip at pitch 1.5 ends 2 s from now. The later end wins, so a short one-shot never cuts
  // a longer sound's time.
  const double end = Time::UnscaledTime() + static_cast<double>(clip.length / pitch);
  playingUntil_ = std::max(playingUntil_, end);
}

void AudioSource::Stop() {
  AudioOutput::Current().Stop(Id());
  playingUntil_ = 0;
}

bool AudioSource::IsPlaying() const { return Time::UnscaledTime() < playingUntil_; }

}  // namespace engine
