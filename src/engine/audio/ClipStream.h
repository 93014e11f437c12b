#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/ClipRecipe.h"
#include "engine/audio/SampleStream.h"
#include "engine/audio/VoiceOscillator.h"

namespace engine {

// A clip synthesised a piece at a time as it plays, sample for sample the same as
// ClipSynth::Synthesize gives whole: a long piece of music costs a few kilobytes of voices rather
// than minutes of samples in memory. Reading is sequential; a seek forward synthesises and drops
// the samples in between, a seek back starts again from the beginning.
class ClipStream : public SampleStream {
 public:
  // An empty stream for a sample rate ClipSynth does not take.
  ClipStream(const ClipRecipe& recipe, int sampleRate);

  std::size_t Length() const override { return length_; }
  std::size_t Position() const { return position_; }
  int SampleRate() const override { return rate_; }

  // The next samples, at most `count` of them, into `out`; how many were written (fewer at the
  // end, 0 there).
  std::size_t Read(std::int16_t* out, std::size_t count) override;
  // To `sample`, kept within the length.
  void Seek(std::size_t sample) override;

 private:
  struct Sounding {
    std::size_t order;  // place in the mixing order
    VoiceOscillator voice;
  };

  void Restart();
  std::int16_t NextSample();

  int rate_ = 0;
  float volume_ = 0;
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  std::vector<ClipVoice> voices_;    // in mixing order
  std::vector<std::size_t> firsts_;   // each voice's first sample
  std::vector<std::size_t> byStart_;  // voice indices by first sample, mixing order among equals
  std::size_t nextToStart_ = 0;       // into byStart_
  std::vector<Sounding> sounding_;    // in mixing order
};

}  // namespace engine
