#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

double NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

double SecondsPerBeat(const ClipTrack& track) {
  return track.beatsPerMinute > 0 && std::isfinite(track.beatsPerMinute) ? 60.0 / track.beatsPerMinute : 0.5;
}

// The envelope's level `t` seconds after the note began, the note being held for `held` seconds.
class EnvelopeCurve {
 public:
  EnvelopeCurve(const Envelope& e, double held)
      : attack_(NonNegative(e.attack)),
        decay_(NonNegative(e.decay)),
        release_(NonNegative(e.release)),
        sustain_(std::clamp(static_cast<double>(e.sustain), 0.0, 1.0)),
        held_(held),
        atRelease_(Gate(held)) {}

  double operator()(double t) const {
    if (t < held_) return Gate(t);
    if (release_ <= 0) return 0;
    return atRelease_ * std::max(0.0, 1 - (t - held_) / release_);
  }

 private:
  double Gate(double at) const {
    if (at < attack_) return at / attack_;
    if (at < attack_ + decay_) return 1 - (1 - sustain_) * (at - attack_) / decay_;
    return sustain_;
  }

  double attack_, decay_, release_, sustain_, held_, atRelease_;
};

double VoiceEnd(const ClipVoice& v) {
  return NonNegative(v.start) + NonNegative(v.duration) + NonNegative(v.envelope.release);
}

template <class F>
void ForEachTrackNote(const ClipTrack& track, F&& f) {
  const double spb = SecondsPerBeat(track);
  double at = NonNegative(track.start);
  for (int r = 0; r < std::max(1, track.repeat); ++r)
    for (const ClipTrack::Note& note : track.notes) {
      const double length = NonNegative(note.beats) * spb;
      if (note.frequency > 0) {
        ClipVoice v = track.voice;
        v.start = static_cast<float>(at);
        v.duration = static_cast<float>(length);
        v.frequency = v.endFrequency = note.frequency;
        f(v);
      }
      at += length;
    }
}

void RenderVoice(const ClipVoice& v, int rate, std::vector<float>& mix) {
  const double held = NonNegative(v.duration);
  const double total = held + NonNegative(v.envelope.release);
  const std::size_t first = static_cast<std::size_t>(std::llround(NonNegative(v.start) * rate));
  if (first >= mix.size()) return;
  const std::size_t count = std::min(mix.size() - first, static_cast<std::size_t>(std::ceil(total * rate)));
  const double f0 = NonNegative(v.frequency), f1 = NonNegative(v.endFrequency);
  const bool exponential = v.sweep == ClipVoice::Sweep::Exponential && f0 > 0 && f1 > 0;
  const double ratio = exponential ? std::log(f1 / f0) : 0;
  const double duty = std::clamp(static_cast<double>(v.duty), 0.01, 0.99);
  const double volume = std::isfinite(v.volume) ? v.volume : 0;
  std::uint32_t noise = v.seed ? v.seed : 1;
  auto nextNoise = [&noise] {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    return static_cast<double>(noise) / 2147483647.5 - 1;
  };
  double heldValue = nextNoise();
  double phase = 0;
  const EnvelopeCurve envelope(v.envelope, held);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double progress = held > 0 ? std::min(t / held, 1.0) : 1.0;
    const double f = f0 == f1 ? f0 : exponential ? f0 * std::exp(ratio * progress) : f0 + (f1 - f0) * progress;
    double s = 0;
    switch (v.wave) {
      case ClipVoice::Wave::Sine: s = std::sin(kTwoPi * phase); break;
      case ClipVoice::Wave::Square: s = phase < duty ? 1 : -1; break;
      case ClipVoice::Wave::Triangle: s = 4 * std::fabs(phase - 0.5) - 1; break;
      case ClipVoice::Wave::Saw: s = 2 * phase - 1; break;
      case ClipVoice::Wave::Noise: s = f > 0 ? heldValue : nextNoise(); break;
    }
    phase += f / rate;
    if (phase >= 1) {
      phase -= std::floor(phase);
      if (v.wave == ClipVoice::Wave::Noise) heldValue = nextNoise();
    }
    mix[first + i] += static_cast<float>(s * envelope(t) * volume);
  }
}

}  // namespace

double ClipSynth::Length(const ClipRecipe& recipe) {
  double end = 0;
  for (const ClipVoice& v : recipe.voices) end = std::max(end, VoiceEnd(v));
  for (const ClipTrack& track : recipe.tracks) {
    ForEachTrackNote(track, [&](const ClipVoice& v) { end = std::max(end, VoiceEnd(v)); });
    // Rests at the end of a line still count: a piece ends with its last bar.
    double beats = 0;
    for (const ClipTrack::Note& note : track.notes) beats += NonNegative(note.beats);
    end = std::max(end, NonNegative(track.start) + beats * std::max(1, track.repeat) * SecondsPerBeat(track));
  }
  return end;
}

PcmClip ClipSynth::Synthesize(const ClipRecipe& recipe, int sampleRate) {
  PcmClip clip;
  if (sampleRate < MinSampleRate || sampleRate > MaxSampleRate) return clip;
  clip.sampleRate = sampleRate;
  const double seconds = std::min(Length(recipe), MaxSeconds);
  std::vector<float> mix(static_cast<std::size_t>(std::ceil(seconds * sampleRate)), 0.0f);
  for (const ClipVoice& v : recipe.voices) RenderVoice(v, sampleRate, mix);
  for (const ClipTrack& track : recipe.tracks)
    ForEachTrackNote(track, [&](const ClipVoice& v) { RenderVoice(v, sampleRate, mix); });
  const float volume = std::isfinite(recipe.volume) ? recipe.volume : 0;
  clip.samples.resize(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i)
    clip.samples[i] = static_cast<std::int16_t>(std::lrint(std::clamp(mix[i] * volume, -1.0f, 1.0f) * 32767.0f));
  return clip;
}

PcmClip ClipSynth::Resample(const PcmClip& clip, float pitch) {
  if (!std::isfinite(pitch)) pitch = 1;
  pitch = std::clamp(pitch, MinPitch, MaxPitch);
  if (pitch == 1 || clip.samples.empty()) return clip;
  PcmClip out;
  out.sampleRate = clip.sampleRate;
  const std::size_t n = clip.samples.size();
  out.samples.resize(static_cast<std::size_t>(std::ceil(static_cast<double>(n) / pitch)));
  for (std::size_t j = 0; j < out.samples.size(); ++j) {
    const double pos = static_cast<double>(j) * pitch;
    const std::size_t i = std::min(static_cast<std::size_t>(pos), n - 1);
    const double frac = pos - static_cast<double>(i);
    const double a = clip.samples[i], b = i + 1 < n ? clip.samples[i + 1] : 0.0;
    out.samples[j] = static_cast<std::int16_t>(std::lrint(a + (b - a) * frac));
  }
  return out;
}

bool ClipSynth::NoteFrequency(const std::string& name, float& hz) {
  if (name == "-" || name == "rest") {
    hz = 0;
    return true;
  }
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int semitone = kSemitone[name[0] - 'A'];
  std::size_t at = 1;
  if (name[at] == '#') ++semitone, ++at;
  else if (name[at] == 'b') --semitone, ++at;
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return false;
  const int midi = 12 * (name[at] - '0' + 1) + semitone;
  hz = static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
  return true;
}

}  // namespace engine
