/*
 * Checks that the piece composed from the theme recipe streams as one fixed run of 16-bit samples,
 * however it is read. Theme loads the recipe from the clip data and gives it a seed and a length
 * in minutes, and Read drains a stream chunk by chunk. A stream keeps its place: reading carries
 * on where the last read ended, and Seek moves that place. The tests compare streams with each
 * other and with a mix built here from MusicComposer and VoiceOscillator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/ClipRecipeReader.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/ComposedStream.h"
#include "engine/audio/MusicComposer.h"
#include "engine/audio/VoiceOscillator.h"

namespace {

using engine::ClipRecipe;
using engine::ComposedStream;
using engine::MusicComposer;

constexpr int kRate = 8000;

ClipRecipe Theme(std::uint32_t seed = 23, float minutes = 30) {
  std::ifstream in(std::string(UPDRAFT_DATA_DIR) + "/audio/clips.json");
  for (ClipRecipe& r : engine::ClipRecipeReader::Read(nlohmann::json::parse(in), "audio/clips.json"))
    if (r.name == "theme") {
      r.composition = engine::Composition{seed, minutes};
      return r;
    }
  // ADD_FAILURE marks the test as failed but goes on; the ASSERT macros cannot be used in a
  // function that returns a value. The caller then works with an empty recipe.
  ADD_FAILURE() << "no theme recipe";
  return {};
}

std::vector<std::int16_t> Read(ComposedStream& s, std::size_t samples, std::size_t chunk) {
  std::vector<std::int16_t> out(samples);
  std::size_t at = 0;
  while (at < samples) {
    const std::size_t got = s.Read(out.data() + at, std::min(chunk, samples - at));
    // Zero samples means the stream has ended; without this the loop would never finish.
    if (got == 0) break;
    at += got;
  }
  // A stream that ends early gives a shorter vector, so callers can tell by its size.
  out.resize(at);
  return out;
}

TEST(ComposedStreamTest, ItLastsItsMinutesAndRefusesWhatItCannotPlay) {
  EXPECT_EQ(ComposedStream(Theme(1, 20), kRate).Length(), 20u * 60 * kRate);
  // 600 minutes at 192000 Hz would be 6,912,000,000 samples, more than 32 bits can count.
  EXPECT_EQ(ComposedStream(Theme(1, 600), 192000).Length(), ComposedStream::kMaxSamples) << "cut to what a WAV holds";
  ClipRecipe plain = Theme();
  plain.composition.reset();
  EXPECT_EQ(ComposedStream(plain, kRate).Length(), 0u);
  EXPECT_EQ(ComposedStream(Theme(), 100).Length(), 0u);
}

// Read in any pieces, or sought to, the piece is the same samples; another seed is another piece.
TEST(ComposedStreamTest, TheSameSeedGivesTheSameSamplesReadInAnyPieces) {
  const std::size_t samples = 40 * kRate;
  ComposedStream whole(Theme(), kRate);
  const std::vector<std::int16_t> expected = Read(whole, samples, samples);
  ASSERT_EQ(expected.size(), samples);
  // Neither 777 nor 4096 divides the 320,000 samples, so those reads also end on a partial chunk
  // (653 and 512 samples).
  for (std::size_t chunk : {1u, 777u, 4096u}) {
    ComposedStream s(Theme(), kRate);
    EXPECT_EQ(Read(s, samples, chunk), expected) << "chunks of " << chunk;
  }
  ComposedStream sought(Theme(), kRate);
  sought.Seek(samples / 2);
  sought.Seek(samples / 3);  // back: composed again from the start
  const std::vector<std::int16_t> tail = Read(sought, samples - samples / 3, 1000);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), expected.begin() + samples / 3));

  ComposedStream other(Theme(24), kRate);
  const std::vector<std::int16_t> second = Read(other, samples, 4096);
  const std::size_t join = whole.SectionStart(1);
  // The last half second before the join (4000 samples) is left out of both comparisons: this one
  // stops short of it and the next starts at the join.
  EXPECT_TRUE(std::equal(second.begin(), second.begin() + join - kRate / 2, expected.begin())) << "the same opening";
  EXPECT_FALSE(std::equal(second.begin() + join, second.end(), expected.begin() + join)) << "then another piece";
}

// Across the joins of sections the stream is the whole mix of every voice placed at its sample: a
// note still sounding at a join (a release, a held bass) carries on, nothing is cut or doubled.
TEST(ComposedStreamTest, SectionJoinsAreTheWholeMixOfTheirVoices) {
  const ClipRecipe theme = Theme();
  ComposedStream stream(theme, kRate);
  const std::size_t sections = 4;
  const std::size_t length = stream.SectionStart(sections);
  // One second of room past the last section, for voices that ring on after it; the loop below
  // drops whatever reaches further.
  std::vector<float> mix(length + kRate, 0.0f);
  MusicComposer composer(theme, theme.composition->seed);
  // Next is called once per section and in order, so that its k-th result belongs at
  // SectionStart(k).
  for (std::size_t k = 0; k < sections; ++k)
    for (engine::ClipVoice v : composer.Voices(composer.Next())) {
      // First must be asked while the voice still has its start within the section; clearing the
      // start beforehand would lose that offset.
      const std::size_t first = stream.SectionStart(k) + engine::VoiceOscillator(v, kRate).First();
      v.start = 0;
      engine::VoiceOscillator voice(v, kRate);
      for (std::size_t i = 0; i < voice.Count() && first + i < mix.size(); ++i) mix[first + i] += voice.Next();
    }
  const std::vector<std::int16_t> got = Read(stream, length, 4096);
  ASSERT_EQ(got.size(), length);
  // Starts at 1 because nothing sounds before section 0, and its join minus kRate would wrap round
  // below zero.
  for (std::size_t k = 1; k < sections; ++k) {
    const std::size_t join = stream.SectionStart(k);
    int worst = 0;
    for (std::size_t i = join - kRate; i < join + kRate / 2; ++i)
      worst = std::max(worst, std::abs(got[i] - engine::ClipSynth::ToSample(mix[i], theme.volume)));
    // A float sum depends on the order in which the voices are added, so a sample may round to the
    // neighbouring integer.
    EXPECT_LE(worst, 1) << "join " << k;
  }
}

// Minutes of the game's piece, early and late, are audible and never clip.
TEST(ComposedStreamTest, ThePieceIsAudibleAndNeverClips) {
  const int rate = 22050;
  ComposedStream stream(Theme(), rate);
  for (double minute : {0.0, 17.0}) {
    stream.Seek(static_cast<std::size_t>(minute * 60 * rate));
    // Three minutes from minute 0 and from minute 17, both well inside the theme's 30 minutes.
    const std::vector<std::int16_t> samples = Read(stream, 3 * 60 * rate, 8192);
    int peak = 0;
    double energy = 0;
    for (std::int16_t s : samples) {
      peak = std::max(peak, std::abs(static_cast<int>(s)));
      // Squares are summed as double: nearly four million of them at full scale come to about
      // 4.3e15, far beyond an int but still exact in a double.
      energy += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
    // A full-scale sample of either sign fails here, since -32768 counts as a peak of 32768.
    EXPECT_LT(peak, 32767) << "from minute " << minute;
    EXPECT_GT(peak, 8000) << "from minute " << minute;
    EXPECT_GT(rms, 1000) << "from minute " << minute;
  }
}

}  // namespace
