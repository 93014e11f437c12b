#include "game/craft/AudioSource.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/ComponentConfig.h"

namespace game {

void AudioSource::Configure(engine::ComponentConfig& config) {
  config.Field("volume", volume);
  config.Field("pitch", pitch);
}

void AudioSource::PlayOneShot(const AudioClip& clip) {
  played.push_back({clip.name, volume, pitch});
  // A pitch of 0 or less would never finish the clip; such a playing is taken as silent.
  if (pitch <= 0) return;
  const double end = engine::Time::UnscaledTime() + static_cast<double>(clip.length / pitch);
  playingUntil_ = std::max(playingUntil_, end);
}

bool AudioSource::IsPlaying() const { return engine::Time::UnscaledTime() < playingUntil_; }

}  // namespace game
