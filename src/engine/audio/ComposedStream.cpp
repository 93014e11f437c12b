/*
 * Synthesises a composed piece sample by sample, holding one section's notes at a time. Read and
 * Seek both advance through NextSample, which composes the next section when its first sample is
 * reached, moves due voices from waiting_ to sounding_ and mixes those. Position only moves
 * forward; going back means Restart and synthesising again.
 */
#include "engine/audio/ComposedStream.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipSynth.h"

namespace engine {

// The early return leaves length_ at 0, so Read and Seek never reach the missing composer.
ComposedStream::ComposedStream(const ClipRecipe& recipe, int sampleRate) : recipe_(recipe) {
  if (!recipe.composition || sampleRate < ClipSynth::MinSampleRate || sampleRate > ClipSynth::MaxSampleRate) return;
  rate_ = sampleRate;
  volume_ = recipe.volume;
  const double minutes = std::clamp<double>(recipe.composition->minutes, 0, Composition::MaxMinutes);
  length_ = std::min<std::size_t>(kMaxSamples, static_cast<std::size_t>(std::ceil(minutes * 60 * rate_)));
  Restart();
}

// Worked out from the index rather than by adding rounded lengths, so rounding errors do not pile
// up over a long piece.
std::size_t ComposedStream::SectionStart(std::size_t index) const {
  if (!composer_) return 0;
  return static_cast<std::size_t>(std::llround(static_cast<double>(index) * composer_->SectionSeconds() * rate_));
}

void ComposedStream::Restart() {
  // A new composer with the same seed repeats the same sections, which is what makes a backward
  // seek give the same samples.
  composer_.emplace(recipe_, recipe_.composition->seed);
  position_ = 0;
  nextSection_ = 0;
  nextSectionStart_ = 0;
  waiting_.clear();
  nextWaiting_ = 0;
  sounding_.clear();
}

// `start` is taken before nextSectionStart_ moves on. sounding_ is left alone so that releases
// ring over the join.
void ComposedStream::ComposeNext() {
  const std::size_t start = nextSectionStart_;
  const MusicComposer::Section section = composer_->Next();
  waiting_.clear();
  nextWaiting_ = 0;
  for (const ClipVoice& v : composer_->Voices(section)) {
    const VoiceOscillator probe(v, rate_);
    if (probe.Count() > 0) waiting_.push_back({start + probe.First(), v});
  }
  std::stable_sort(waiting_.begin(), waiting_.end(), [](const Waiting& a, const Waiting& b) { return a.first < b.first; });
  nextSectionStart_ = SectionStart(++nextSection_);
}

std::int16_t ComposedStream::NextSample() {
  // Restart sets nextSectionStart_ to 0, so the very first sample composes the opening section.
  if (position_ >= nextSectionStart_) ComposeNext();
  while (nextWaiting_ < waiting_.size() && waiting_[nextWaiting_].first <= position_) {
    const Waiting& w = waiting_[nextWaiting_++];
    ClipVoice voice = w.voice;
    voice.start = 0;  // placed by `first`: a float start hours into the piece would lose whole samples
    sounding_.emplace_back(voice, rate_);
  }
  float mixed = 0.0f;
  for (VoiceOscillator& v : sounding_) mixed += v.Next();
  // remove_if keeps the order of the remaining voices, and with it the order of the float sum.
  sounding_.erase(std::remove_if(sounding_.begin(), sounding_.end(), [](const VoiceOscillator& v) { return v.Done(); }),
                  sounding_.end());
  ++position_;
  return ClipSynth::ToSample(mixed, volume_);
}

std::size_t ComposedStream::Read(std::int16_t* out, std::size_t count) {
  const std::size_t n = std::min(count, length_ - position_);
  for (std::size_t i = 0; i < n; ++i) out[i] = NextSample();
  return n;
}

void ComposedStream::Seek(std::size_t sample) {
  sample = std::min(sample, length_);
  if (sample < position_) Restart();
  while (position_ < sample) NextSample();
}

}  // namespace engine
