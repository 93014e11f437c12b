/*
 * Synthesises a clip sample by sample by stepping just the voices that are sounding. The
 * constructor sorts the voices by first sample; each step then admits those now due, sums their
 * oscillators, drops the finished ones and advances the position. Reading and seeking share that
 * step, which keeps the oscillators in line with the position.
 */
#include "engine/audio/ClipStream.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipSynth.h"

namespace engine {

ClipStream::ClipStream(const ClipRecipe& recipe, int sampleRate) {
  length_ = ClipSynth::SampleCount(recipe, sampleRate);
  if (length_ == 0) return;
  rate_ = sampleRate;
  volume_ = recipe.volume;
  voices_ = ClipSynth::Voices(recipe);
  firsts_.resize(voices_.size());
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    firsts_[i] = VoiceOscillator(voices_[i], rate_).First();
    byStart_.push_back(i);
  }
  std::stable_sort(byStart_.begin(), byStart_.end(), [&](std::size_t a, std::size_t b) { return firsts_[a] < firsts_[b]; });
  Restart();
}

void ClipStream::Restart() {
  position_ = 0;
  nextToStart_ = 0;
  sounding_.clear();
}

std::int16_t ClipStream::NextSample() {
  while (nextToStart_ < byStart_.size()) {
    const std::size_t index = byStart_[nextToStart_];
    if (firsts_[index] > position_) break;
    ++nextToStart_;
    const VoiceOscillator voice(voices_[index], rate_);
    if (voice.Count() == 0) continue;
    // Float addition depends on order, so a late starter goes in before the first larger index;
    // appending it could change the last bits of the sum.
    const auto at = std::find_if(sounding_.begin(), sounding_.end(), [&](const Sounding& s) { return s.order > index; });
    sounding_.insert(at, Sounding{index, voice});
  }
  // Summed in mixing order from zero, as the whole-clip mix adds voice after voice.
  float mixed = 0.0f;
  for (Sounding& s : sounding_) mixed += s.voice.Next();
  sounding_.erase(std::remove_if(sounding_.begin(), sounding_.end(), [](const Sounding& s) { return s.voice.Done(); }),
                  sounding_.end());
  ++position_;
  return ClipSynth::ToSample(mixed, volume_);
}

std::size_t ClipStream::Read(std::int16_t* out, std::size_t count) {
  // Reading and seeking both cap position_ at length_, so this unsigned subtraction cannot wrap.
  const std::size_t n = std::min(count, length_ - position_);
  for (std::size_t i = 0; i < n; ++i) out[i] = NextSample();
  return n;
}

void ClipStream::Seek(std::size_t sample) {
  sample = std::min(sample, length_);
  if (sample < position_) Restart();
  while (position_ < sample) NextSample();
}

}  // namespace engine
