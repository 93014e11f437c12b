/*
 * Expands a recipe's tracks into plain voices, adds the voices into a float buffer and converts
 * the sum to 16-bit samples. Measuring, listing and mixing walk a track through the same note
 * expansion, so they agree on when each note sounds. The buffer is sized from the measured length
 * first, and voices are cut at its end. Resampling and note-name parsing stand apart from that
 * path.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/VoiceOscillator.h"

namespace engine {
namespace {

double NonNegative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

double SecondsPerBeat(const ClipTrack& track) {
  return track.beatsPerMinute > 0 && std::isfinite(track.beatsPerMinute) ? 60.0 / track.beatsPerMinute : 0.5;
}

double VoiceEnd(const ClipVoice& v) {
  return NonNegative(v.start) + NonNegative(v.duration) + NonNegative(v.envelope.release);
}

// Hands f a copy of the track's voice for each sounding note; rests only move the time on. At 120
// beats per minute a beat is 0.5 s, so in "C5 E5:0.5" from 0 s, E5 starts at 0.5 s and the next
// note at 0.75 s. The running time stays a double, so rounding each start to float does not add up
// over a long piece.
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
  VoiceOscillator voice(v, rate);
  const std::size_t first = voice.First();
  // Must come before the subtraction below, which would wrap for a voice starting past the cut.
  if (first >= mix.size()) return;
  const std::size_t count = std::min(mix.size() - first, voice.Count());
  for (std::size_t i = 0; i < count; ++i) mix[first + i] += voice.Next();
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

std::size_t ClipSynth::SampleCount(const ClipRecipe& recipe, int sampleRate) {
  if (sampleRate < MinSampleRate || sampleRate > MaxSampleRate) return 0;
  // Cutting the seconds before multiplying bounds the count at 600 * 192000 = 115,200,000 samples;
  // rounding up keeps a last partial sample.
  return static_cast<std::size_t>(std::ceil(std::min(Length(recipe), MaxSeconds) * sampleRate));
}

std::vector<ClipVoice> ClipSynth::Voices(const ClipRecipe& recipe) {
  std::vector<ClipVoice> all = recipe.voices;
  for (const ClipTrack& track : recipe.tracks) ForEachTrackNote(track, [&](const ClipVoice& v) { all.push_back(v); });
  return all;
}

std::int16_t ClipSynth::ToSample(float mixed, float volume) {
  if (!std::isfinite(volume)) volume = 0;
  // Clamping comes before scaling, so a mix of 1.5 at volume 1 gives 32767 rather than overflowing
  // the cast.
  return static_cast<std::int16_t>(std::lrint(std::clamp(mixed * volume, -1.0f, 1.0f) * 32767.0f));
}

PcmClip ClipSynth::Synthesize(const ClipRecipe& recipe, int sampleRate) {
  PcmClip clip;
  if (sampleRate < MinSampleRate || sampleRate > MaxSampleRate) return clip;
  clip.sampleRate = sampleRate;
  std::vector<float> mix(SampleCount(recipe, sampleRate), 0.0f);
  for (const ClipVoice& v : recipe.voices) RenderVoice(v, sampleRate, mix);
  for (const ClipTrack& track : recipe.tracks)
    ForEachTrackNote(track, [&](const ClipVoice& v) { RenderVoice(v, sampleRate, mix); });
  clip.samples.resize(mix.size());
  for (std::size_t i = 0; i < mix.size(); ++i) clip.samples[i] = ToSample(mix[i], recipe.volume);
  return clip;
}

PcmClip ClipSynth::Resample(const PcmClip& clip, float pitch) {
  if (!std::isfinite(pitch)) pitch = 1;
  pitch = std::clamp(pitch, MinPitch, MaxPitch);
  if (pitch == 1 || clip.samples.empty()) return clip;
  PcmClip out;
  out.sampleRate = clip.sampleRate;
  const std::size_t n = clip.samples.size();
  // Five samples at pitch 2 give ceil(2.5) = 3, read at positions 0, 2 and 4. At pitch 0.5 they
  // give 10, the last at 4.5, halfway between the final sample and the silence assumed after it.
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
  // Exactly one octave digit must end the name. The length test goes first, so "C#" is refused
  // before a digit is looked for.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return false;
  // A4 gives 12 * 5 + 9 = 69, the 440 Hz reference. Cb4 gives 60 - 1 = 59, the same as B3, so a
  // flat may cross the octave.
  const int midi = 12 * (name[at] - '0' + 1) + semitone;
  hz = static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
  return true;
}

}  // namespace engine
