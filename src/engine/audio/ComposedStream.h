#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/ClipRecipe.h"
#include "engine/audio/MusicComposer.h"
#include "engine/audio/SampleStream.h"
#include "engine/audio/VoiceOscillator.h"

namespace engine {

// A composed piece (a recipe with a Composition) synthesised as it is read: each section is
// composed when the reading reaches it, its voices sounding on over the join into the next, so a
// piece of hours holds one section's notes and the voices sounding, never its samples. The same
// recipe and sample rate give the same samples, read in any pieces. A seek back composes again
// from the start.
class ComposedStream : public SampleStream {
 public:
  // An empty stream for a recipe without a composition or a sample rate ClipSynth does not take.
  ComposedStream(const ClipRecipe& recipe, int sampleRate);

  // A mono 16-bit WAV file holds at most 4 GiB of samples: a piece is cut there.
  static constexpr std::size_t kMaxSamples = (0xFFFFFFFFull - 64) / 2;

  std::size_t Length() const override { return length_; }
  std::size_t Position() const { return position_; }
  int SampleRate() const override { return rate_; }
  // The first sample of section `index`.
  std::size_t SectionStart(std::size_t index) const;

  std::size_t Read(std::int16_t* out, std::size_t count) override;
  void Seek(std::size_t sample) override;

 private:
  struct Waiting {
    std::size_t first;
    ClipVoice voice;
  };

  void Restart();
  void ComposeNext();
  std::int16_t NextSample();

  ClipRecipe recipe_;
  int rate_ = 0;
  float volume_ = 0;
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  std::optional<MusicComposer> composer_;
  std::size_t nextSection_ = 0;
  std::size_t nextSectionStart_ = 0;
  std::vector<Waiting> waiting_;  // the current section's voices yet to start, by first sample
  std::size_t nextWaiting_ = 0;
  std::vector<VoiceOscillator> sounding_;
};

}  // namespace engine
