#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/audio/ClipRecipe.h"

namespace engine {

// One voice of a clip, a sample at a time: its wave at its (swept) pitch, shaped by its envelope
// and scaled by its volume. Both the whole-clip synthesis and the streamed one step voices through
// this, so they give the same samples.
class VoiceOscillator {
 public:
  VoiceOscillator(const ClipVoice& voice, int sampleRate);

  // The sample of the clip the voice begins at, and how many samples it sounds for (held and
  // released), before any cut at the clip's end.
  std::size_t First() const { return first_; }
  std::size_t Count() const { return count_; }
  bool Done() const { return index_ >= count_; }

  // The voice's share of its next sample (before the clip's volume and the 16-bit clamp).
  float Next();

 private:
  double NextNoise();

  ClipVoice::Wave wave_;
  int rate_;
  double held_ = 0;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  std::size_t index_ = 0;
  double f0_ = 0, f1_ = 0;
  bool exponential_ = false;
  double ratio_ = 0;
  double duty_ = 0.5;
  double volume_ = 0;
  std::uint32_t noise_ = 1;
  double heldValue_ = 0;
  double phase_ = 0;
  // The envelope
  double attack_, decay_, release_, sustain_, atRelease_;
  double Gate(double at) const;
  double Envelope(double t) const;
};

}  // namespace engine
