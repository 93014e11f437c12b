/*
 * Records playings in a fixed ring instead of sounding them. Once the ring is full each new
 * playing overwrites the oldest, and both queries copy matching slots out through one shared walk.
 */
#include "engine/audio/SilentAudio.h"

namespace engine {

SilentAudio::SilentAudio() : ring_(kMaxKept) {}

void SilentAudio::Play(ComponentId source, const AudioClip& clip, float volume, float pitch, bool oneShot) {
  auto name = names_.find(clip.name);
  if (name == names_.end()) name = names_.insert(clip.name).first;
  ring_[next_] = {source, &*name, volume, pitch, oneShot};
  next_ = (next_ + 1) % kMaxKept;
  if (kept_ < kMaxKept) ++kept_;
}

template <class Keep>
std::vector<SilentAudio::Playing> SilentAudio::Copy(Keep keep) const {
  std::vector<Playing> out;
  // Adding kMaxKept first keeps the unsigned subtraction from wrapping. With next_ at 3, a full
  // ring starts at slot 3, and 2 kept start at slot 1.
  const std::size_t oldest = (next_ + kMaxKept - kept_) % kMaxKept;
  for (std::size_t i = 0; i < kept_; ++i) {
    const Slot& s = ring_[(oldest + i) % kMaxKept];
    if (keep(s)) out.push_back({s.source, *s.clip, s.volume, s.pitch, s.oneShot});
  }
  return out;
}

std::vector<SilentAudio::Playing> SilentAudio::Played() const {
  return Copy([](const Slot&) { return true; });
}

std::vector<SilentAudio::Playing> SilentAudio::PlayedBy(ComponentId source) const {
  return Copy([&](const Slot& s) { return s.source == source; });
}

}  // namespace engine
