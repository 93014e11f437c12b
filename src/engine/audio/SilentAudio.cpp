#include "engine/audio/SilentAudio.h"

namespace engine {

void SilentAudio::Play(ComponentId source, const AudioClip& clip, float volume, float pitch, bool oneShot) {
  played_.push_back({source, clip.name, volume, pitch, oneShot});
}

std::vector<SilentAudio::Playing> SilentAudio::PlayedBy(ComponentId source) const {
  std::vector<Playing> out;
  for (const Playing& p : played_)
    if (p.source == source) out.push_back(p);
  return out;
}

}  // namespace engine
