/*
 * Synthesises small recipes with ClipSynth and measures the resulting samples instead of comparing
 * them with stored sound. Pitch is judged by counting zero crossings and loudness by the largest
 * sample in a time window, so the tolerances depend on how long each window is. Most tests start
 * from a plain tone with a flat envelope and change the one property they examine: envelope,
 * sweep, noise, track timing, mixing or resampling. Limits on rate, length and pitch are tested
 * with values outside them, and note names with a table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/ClipSynth.h"

namespace {

using engine::ClipRecipe;
using engine::ClipSynth;
using engine::ClipTrack;
using engine::ClipVoice;
using engine::PcmClip;

constexpr int kRate = 44100;

ClipRecipe OneVoice(ClipVoice v) {
  ClipRecipe r;
  r.voices.push_back(v);
  return r;
}

// The envelope has no attack, decay or release and sustains at 1, so the clip lasts exactly the
// duration and its peak is that of the wave. Both frequencies are set because a differing
// endFrequency would make the tone glide.
ClipVoice Tone(ClipVoice::Wave wave, float hz, float seconds) {
  ClipVoice v;
  v.wave = wave;
  v.frequency = v.endFrequency = hz;
  v.duration = seconds;
  v.envelope = {0, 0, 1, 0};
  return v;
}

// Upward zero crossings per second in [from, to) seconds: the frequency of a plain tone.
double Frequency(const PcmClip& c, double from, double to) {
  // Counting whole crossings can be off by one, an error of 1 / (to - from): 2 Hz over half a
  // second but 10 Hz over a tenth. Short windows therefore need wider tolerances.
  const auto a = static_cast<std::size_t>(from * c.sampleRate), b = static_cast<std::size_t>(to * c.sampleRate);
  int crossings = 0;
  for (std::size_t i = a + 1; i < b && i < c.samples.size(); ++i)
    if (c.samples[i - 1] < 0 && c.samples[i] >= 0) ++crossings;
  return crossings / (to - from);
}

// Samples are read with at(), so a window reaching past the end of the clip throws and fails the
// test. Frequency stops quietly at the end instead.
int Peak(const PcmClip& c, double from, double to) {
  int peak = 0;
  for (auto i = static_cast<std::size_t>(from * c.sampleRate); i < static_cast<std::size_t>(to * c.sampleRate); ++i)
    peak = std::max(peak, std::abs(static_cast<int>(c.samples.at(i))));
  return peak;
}

TEST(ClipSynthTest, AToneHasItsPitchLoudnessAndLength) {
  ClipVoice v = Tone(ClipVoice::Wave::Sine, 1000, 0.5f);
  // Half of full scale, 32767 * 0.5, gives the peak of about 16384 expected below.
  v.volume = 0.5f;
  const PcmClip clip = ClipSynth::Synthesize(OneVoice(v), kRate);
  EXPECT_EQ(clip.sampleRate, kRate);
  EXPECT_EQ(clip.samples.size(), static_cast<std::size_t>(kRate / 2));
  EXPECT_NEAR(Frequency(clip, 0, 0.5), 1000, 4);
  EXPECT_NEAR(Peak(clip, 0, 0.5), 16384, 40);

  struct Case {
    ClipVoice::Wave wave;
    const char* name;
  } waves[] = {{ClipVoice::Wave::Square, "square"}, {ClipVoice::Wave::Triangle, "triangle"},
               {ClipVoice::Wave::Saw, "saw"}};
  for (const Case& c : waves) {
    const PcmClip other = ClipSynth::Synthesize(OneVoice(Tone(c.wave, 250, 0.4f)), kRate);
    EXPECT_NEAR(Frequency(other, 0.01, 0.39), 250, 6) << c.name;
    EXPECT_GT(Peak(other, 0, 0.4), 32000) << c.name;
  }
}

TEST(ClipSynthTest, TheEnvelopeShapesTheLoudness) {
  ClipVoice v = Tone(ClipVoice::Wave::Square, 200, 0.5f);
  // Attack, decay, sustain level and release. The square wave sits at its full height all the
  // time, so a window's peak reads off the envelope: at 0.055 s the attack has reached 0.55, and
  // the sustain of 0.25 holds from 0.2 s to 0.5 s.
  v.envelope = {0.1f, 0.1f, 0.25f, 0.2f};
  const PcmClip clip = ClipSynth::Synthesize(OneVoice(v), kRate);
  EXPECT_NEAR(clip.Seconds(), 0.7, 1e-3) << "held, then released";
  EXPECT_NEAR(Peak(clip, 0.045, 0.055), 32767 * 0.55, 700) << "half-way up the attack";
  EXPECT_NEAR(Peak(clip, 0.095, 0.105), 32767, 700) << "full at the end of the attack";
  EXPECT_NEAR(Peak(clip, 0.3, 0.4), 32767 * 0.25, 100) << "the sustain level";
  EXPECT_NEAR(Peak(clip, 0.6, 0.61), 32767 * 0.125, 300) << "half-way through the release";
  // With 2 ms of the 200 ms release left, the level is 0.25 * 0.01, about 82 in sample units.
  EXPECT_LT(Peak(clip, 0.698, 0.7), 120) << "fades out, no click at the end";

  ClipVoice shortNote = v;
  shortNote.duration = 0.05f;  // released during its attack, from the level it had reached
  const PcmClip cut = ClipSynth::Synthesize(OneVoice(shortNote), kRate);
  // The attack has climbed to 0.5 when the note ends at 0.05 s. A release that started from full
  // level would exceed this bound.
  EXPECT_LT(Peak(cut, 0, cut.Seconds()), 32767 * 0.55);
}

TEST(ClipSynthTest, SweepsGlideBetweenTheirFrequencies) {
  for (ClipVoice::Sweep sweep : {ClipVoice::Sweep::Exponential, ClipVoice::Sweep::Linear}) {
    ClipVoice v = Tone(ClipVoice::Wave::Sine, 200, 1);
    v.endFrequency = 800;
    v.sweep = sweep;
    const PcmClip clip = ClipSynth::Synthesize(OneVoice(v), kRate);
    // Around 0.05 s the exponential sweep is near 214 Hz and the linear one at 230, so one
    // tolerance covers both. Only the middle window tells them apart.
    EXPECT_NEAR(Frequency(clip, 0, 0.1), 215, 25);
    EXPECT_NEAR(Frequency(clip, 0.9, 1.0), 770, 40);
    // Half-way the exponential sweep is at the geometric mean (400), the linear one at 500.
    EXPECT_NEAR(Frequency(clip, 0.45, 0.55), sweep == ClipVoice::Sweep::Exponential ? 400 : 500, 25);
  }
}

TEST(ClipSynthTest, NoiseIsTheSameForASeedAndPitchedByItsFrequency) {
  ClipVoice v = Tone(ClipVoice::Wave::Noise, 0, 0.2f);
  v.seed = 7;
  const PcmClip a = ClipSynth::Synthesize(OneVoice(v), kRate), b = ClipSynth::Synthesize(OneVoice(v), kRate);
  EXPECT_EQ(a.samples, b.samples);
  v.seed = 8;
  EXPECT_NE(ClipSynth::Synthesize(OneVoice(v), kRate).samples, a.samples);
  double sum = 0;
  for (auto s : a.samples) sum += s;
  EXPECT_LT(std::fabs(sum / a.samples.size()), 1000) << "centred on silence";
  EXPECT_GT(Peak(a, 0, 0.2), 25000);

  v.frequency = v.endFrequency = 441;  // a new value every 100 samples
  const PcmClip held = ClipSynth::Synthesize(OneVoice(v), kRate);
  int changes = 0;
  for (std::size_t i = 1; i < held.samples.size(); ++i) changes += held.samples[i] != held.samples[i - 1];
  // The 0.2 s are 8820 samples, or about 88 held values. Two equal neighbours would hide a change,
  // hence the margin.
  EXPECT_NEAR(changes, 88, 3);
}

TEST(ClipSynthTest, ATrackPlaysItsNotesInTime) {
  ClipRecipe r;
  ClipTrack t;
  // Pitch and duration are left at 0 here, as the notes supply them.
  t.voice = Tone(ClipVoice::Wave::Sine, 0, 0);
  t.beatsPerMinute = 120;  // half a second a beat
  t.notes = {{440, 1}, {0, 1}, {880, 0.5f}};
  r.tracks.push_back(t);
  PcmClip clip = ClipSynth::Synthesize(r, kRate);
  EXPECT_NEAR(clip.Seconds(), 1.25, 1e-3);
  EXPECT_DOUBLE_EQ(ClipSynth::Length(r), 1.25);
  EXPECT_NEAR(Frequency(clip, 0, 0.5), 440, 6);
  // The window stays 10 ms clear of the notes on both sides.
  EXPECT_EQ(Peak(clip, 0.51, 0.99), 0) << "the rest";
  EXPECT_NEAR(Frequency(clip, 1, 1.25), 880, 10);

  r.tracks[0].repeat = 2;
  // The clip now lasts 0.5 + 2 * 1.25 = 3 s, and the second round begins at 1.75 s.
  r.tracks[0].start = 0.5f;
  clip = ClipSynth::Synthesize(r, kRate);
  EXPECT_NEAR(clip.Seconds(), 3.0, 1e-3);
  EXPECT_EQ(Peak(clip, 0, 0.5), 0) << "the track starts late";
  EXPECT_NEAR(Frequency(clip, 1.75, 2.0), 440, 10) << "the second time round";
}

TEST(ClipSynthTest, LoudMixesClampInsteadOfWrappingAround) {
  ClipVoice v = Tone(ClipVoice::Wave::Square, 100, 0.1f);
  ClipRecipe r = OneVoice(v);
  r.voices.push_back(v);
  // Two full-scale squares at volume 2 add up to 4 * 32767 = 131068. Cut to 16 bits that would
  // wrap to -4, which the check on sample 10 would catch.
  r.volume = 2;
  const PcmClip clip = ClipSynth::Synthesize(r, kRate);
  EXPECT_EQ(*std::max_element(clip.samples.begin(), clip.samples.end()), 32767);
  EXPECT_EQ(*std::min_element(clip.samples.begin(), clip.samples.end()), -32767);
  // Half a period of 100 Hz is about 220 samples, so sample 10 is well inside it.
  EXPECT_GT(clip.samples[10], 0) << "the first half-period stays high";
}

TEST(ClipSynthTest, BadRatesAndHugeRecipesAreBounded) {
  const ClipRecipe r = OneVoice(Tone(ClipVoice::Wave::Sine, 440, 0.1f));
  for (int rate : {0, -44100, 100, 10'000'000}) EXPECT_TRUE(ClipSynth::Synthesize(r, rate).samples.empty()) << rate;
  EXPECT_FALSE(ClipSynth::Synthesize(r, ClipSynth::MinSampleRate).samples.empty());

  // Unbounded, this would be 8e12 samples even at 8000 a second.
  ClipVoice endless = Tone(ClipVoice::Wave::Sine, 440, 1e9f);
  EXPECT_LE(ClipSynth::Synthesize(OneVoice(endless), 8000).Seconds(), ClipSynth::MaxSeconds);
  EXPECT_TRUE(ClipSynth::Synthesize(ClipRecipe{}, kRate).samples.empty());
}

// The sample rate stays as it was while the number of samples changes: pitch 2 halves the length
// and doubles 500 Hz to 1000. NaN and infinity leave the clip at pitch 1, whereas finite values
// out of range are clamped to MinPitch or MaxPitch.
TEST(ClipSynthTest, ResamplingChangesPitchAndLengthTogether) {
  const PcmClip clip = ClipSynth::Synthesize(OneVoice(Tone(ClipVoice::Wave::Sine, 500, 1)), kRate);
  struct Case {
    float pitch;
    double seconds, hz;
  } cases[] = {{2, 0.5, 1000}, {0.5f, 2, 250}, {1.2f, 1 / 1.2, 600}, {NAN, 1, 500}, {INFINITY, 1, 500}};
  for (const Case& c : cases) {
    const PcmClip out = ClipSynth::Resample(clip, c.pitch);
    EXPECT_EQ(out.sampleRate, kRate);
    EXPECT_NEAR(out.Seconds(), c.seconds, 1e-4) << c.pitch;
    EXPECT_NEAR(Frequency(out, 0, out.Seconds()), c.hz, c.hz * 0.01) << c.pitch;
  }
  EXPECT_NEAR(ClipSynth::Resample(clip, 0).Seconds(), 1 / ClipSynth::MinPitch, 1e-3) << "clamped, never a division by 0";
  EXPECT_NEAR(ClipSynth::Resample(clip, -1).Seconds(), 1 / ClipSynth::MinPitch, 1e-3);
  EXPECT_NEAR(ClipSynth::Resample(clip, 1000).Seconds(), 1 / ClipSynth::MaxPitch, 1e-3);
  EXPECT_TRUE(ClipSynth::Resample(PcmClip{kRate, {}}, 2).samples.empty());
}

// A name is a capital letter, an optional # or b, and a single octave digit, with nothing after
// it. "-" and "rest" are accepted as 0 Hz. Pitches follow equal temperament from A4 = 440, so A0,
// four octaves down, is 440 / 16 = 27.5.
TEST(ClipSynthTest, NoteNames) {
  struct Case {
    const char* name;
    bool ok;
    float hz;
  } cases[] = {{"A4", true, 440},   {"C4", true, 261.63f}, {"C#5", true, 554.37f}, {"Bb3", true, 233.08f},
               {"A0", true, 27.5f}, {"-", true, 0},        {"rest", true, 0},      {"H4", false, 0},
               {"C", false, 0},     {"C10", false, 0},     {"c4", false, 0},       {"C#", false, 0},
               {"", false, 0},      {"C4x", false, 0}};
  for (const Case& c : cases) {
    // Starts at -1 so that a rest shows it really wrote 0.
    float hz = -1;
    EXPECT_EQ(ClipSynth::NoteFrequency(c.name, hz), c.ok) << c.name;
    if (c.ok) {
      EXPECT_NEAR(hz, c.hz, 0.01) << c.name;
    }
  }
}

}  // namespace
