/*
 * Turns one voice into samples on demand. The constructor bounds the recipe's values and works out
 * the first sample, the count and the kind of sweep; each step then takes the wave at the current
 * phase, scales it by envelope and volume, and moves the phase on. Phase and noise state carry
 * over between steps, so samples come strictly in order.
 */
#include "engine/audio/VoiceOscillator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

}  // namespace

VoiceOscillator::VoiceOscillator(const ClipVoice& v, int rate)
    : wave_(v.wave),
      rate_(rate),
      held_(NonNegative(v.duration)),
      attack_(NonNegative(v.envelope.attack)),
      decay_(NonNegative(v.envelope.decay)),
      release_(NonNegative(v.envelope.release)),
      sustain_(std::clamp(static_cast<double>(v.envelope.sustain), 0.0, 1.0)),
      atRelease_(0) {
  // The release fades from the level reached when the hold ends, so a note held 0.1 s with a 0.2 s
  // attack fades from about 0.5 instead of jumping to full. Gate needs the attack, decay and
  // sustain already set.
  atRelease_ = Gate(held_);
  const double total = held_ + release_;
  first_ = static_cast<std::size_t>(std::llround(NonNegative(v.start) * rate));
  count_ = static_cast<std::size_t>(std::ceil(total * rate));
  f0_ = NonNegative(v.frequency);
  f1_ = NonNegative(v.endFrequency);
  exponential_ = v.sweep == ClipVoice::Sweep::Exponential && f0_ > 0 && f1_ > 0;
  ratio_ = exponential_ ? std::log(f1_ / f0_) : 0;
  duty_ = std::clamp(static_cast<double>(v.duty), 0.01, 0.99);
  volume_ = std::isfinite(v.volume) ? v.volume : 0;
  // Xorshift maps zero to zero, so a seed of 0 would give constant noise.
  noise_ = v.seed ? v.seed : 1;
  heldValue_ = NextNoise();
}

double VoiceOscillator::NextNoise() {
  noise_ ^= noise_ << 13;
  noise_ ^= noise_ >> 17;
  noise_ ^= noise_ << 5;
  return static_cast<double>(noise_) / 2147483647.5 - 1;
}

double VoiceOscillator::Gate(double at) const {
  if (at < attack_) return at / attack_;
  if (at < attack_ + decay_) return 1 - (1 - sustain_) * (at - attack_) / decay_;
  return sustain_;
}

// The level `t` seconds after the note began.
double VoiceOscillator::Envelope(double t) const {
  if (t < held_) return Gate(t);
  if (release_ <= 0) return 0;
  return atRelease_ * std::max(0.0, 1 - (t - held_) / release_);
}

float VoiceOscillator::Next() {
  const double t = static_cast<double>(index_++) / rate_;
  const double progress = held_ > 0 ? std::min(t / held_, 1.0) : 1.0;
  // Halfway from 200 to 800 Hz an exponential sweep is at 400 and a linear one at 500.
  const double f = f0_ == f1_ ? f0_ : exponential_ ? f0_ * std::exp(ratio_ * progress) : f0_ + (f1_ - f0_) * progress;
  double s = 0;
  switch (wave_) {
    case ClipVoice::Wave::Sine: s = std::sin(kTwoPi * phase_); break;
    case ClipVoice::Wave::Square: s = phase_ < duty_ ? 1 : -1; break;
    case ClipVoice::Wave::Triangle: s = 4 * std::fabs(phase_ - 0.5) - 1; break;
    case ClipVoice::Wave::Saw: s = 2 * phase_ - 1; break;
    case ClipVoice::Wave::Noise: s = f > 0 ? heldValue_ : NextNoise(); break;
  }
  // Adding up the phase, rather than deriving it from t, keeps the wave continuous during a sweep.
  phase_ += f / rate_;
  if (phase_ >= 1) {
    phase_ -= std::floor(phase_);
    if (wave_ == ClipVoice::Wave::Noise) heldValue_ = NextNoise();
  }
  return static_cast<float>(s * Envelope(t) * volume_);
}

}  // namespace engine
