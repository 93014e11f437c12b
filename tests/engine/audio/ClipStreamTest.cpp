/*
 * Checks that ClipStream, which hands out a clip piece by piece, gives exactly the samples
 * ClipSynth::Synthesize makes in one go. The whole clip is synthesised first as the reference,
 * then a stream of the same recipe and rate is read in pieces of several sizes or after seeks, and
 * compared sample for sample. Sample rates that are out of range have to give a stream of length
 * 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/ClipRecipeReader.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/ClipSynth.h"

namespace {

using engine::ClipRecipe;
using engine::ClipStream;
using engine::ClipSynth;
using engine::ClipTrack;
using engine::ClipVoice;

constexpr int kRate = 8000;

ClipRecipe GameRecipe(const std::string& name) {
  std::ifstream in(std::string(UPDRAFT_DATA_DIR) + "/audio/clips.json");
  // The vector Read returns lives until the loop ends, and the return copies the recipe out of it.
  for (ClipRecipe& r : engine::ClipRecipeReader::Read(nlohmann::json::parse(in), "audio/clips.json"))
    if (r.name == name) return r;
  // The caller goes on with an empty recipe, which synthesises to no samples and so stops at the
  // ASSERT on the whole clip.
  ADD_FAILURE() << "no recipe " << name;
  return {};
}

// Voices that overlap, start together, end past each other and, loud enough, clip; a track of
// notes and rests; noise.
ClipRecipe Crowded() {
  ClipRecipe r;
  r.volume = 2.5f;
  ClipVoice a;
  a.wave = ClipVoice::Wave::Saw;
  a.frequency = 300;
  a.endFrequency = 900;
  a.duration = 0.3f;
  ClipVoice b = a;
  b.wave = ClipVoice::Wave::Noise;
  b.frequency = b.endFrequency = 0;
  b.seed = 9;
  ClipVoice c = a;
  c.wave = ClipVoice::Wave::Square;
  c.start = 0.1f;
  c.sweep = ClipVoice::Sweep::Linear;
  // Starting at 0.1 s, held for 0.3 s and released over 0.2 s, this voice sounds until 0.6 s.
  c.envelope = {0.01f, 0.05f, 0.4f, 0.2f};
  r.voices = {c, a, b};  // the later-starting voice first in mixing order
  ClipTrack t;
  t.voice.wave = ClipVoice::Wave::Triangle;
  // A beat lasts 0.125 s, so the two beats of notes take 0.25 s and the three rounds 0.75 s.
  t.beatsPerMinute = 480;
  t.repeat = 3;
  t.notes = {{440, 1}, {0, 0.5f}, {660, 0.5f}};
  r.tracks.push_back(t);
  return r;
}

// Reads until Read returns 0. The last piece may be shorter than the buffer, so only the n samples
// just written are appended.
std::vector<std::int16_t> ReadAll(ClipStream& s, std::size_t chunk) {
  std::vector<std::int16_t> out;
  std::vector<std::int16_t> buffer(chunk);
  while (std::size_t n = s.Read(buffer.data(), buffer.size())) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
  return out;
}

TEST(ClipStreamTest, ReadInAnyPiecesItGivesTheWholeClipsSamples) {
  struct Case {
    const char* what;
    ClipRecipe recipe;
  };
  const Case cases[] = {{"crowded and clipping", Crowded()}, {"the game's music", GameRecipe("theme")},
                        {"the game's crash", GameRecipe("crash")}};
  for (const Case& c : cases) {
    const std::vector<std::int16_t> whole = ClipSynth::Synthesize(c.recipe, kRate).samples;
    ASSERT_FALSE(whole.empty()) << c.what;
    // One sample at a time, a size that divides no round length, a large block, and a request for
    // more than the clip holds.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{333}, std::size_t{4096}, whole.size() + 10}) {
      ClipStream stream(c.recipe, kRate);
      EXPECT_EQ(stream.Length(), whole.size()) << c.what;
      EXPECT_TRUE(ReadAll(stream, chunk) == whole) << c.what << " read " << chunk << " at a time";
      std::int16_t more = 0;
      EXPECT_EQ(stream.Read(&more, 1), 0u) << c.what << ": nothing after the end";
    }
  }
}

TEST(ClipStreamTest, SeeksForwardAndBackLandOnTheSameSamples) {
  const ClipRecipe recipe = Crowded();
  const std::vector<std::int16_t> whole = ClipSynth::Synthesize(recipe, kRate).samples;
  ClipStream stream(recipe, kRate);
  std::vector<std::int16_t> got(100);
  // The seeks alternate between forward and back from where the previous read ended. At 8000
  // samples a second 2000 is 0.25 s, the start of the track's second round, and 1999 is the sample
  // before it. The last seek leaves exactly the 100 samples that are read.
  for (std::size_t at : {std::size_t{2000}, std::size_t{5}, std::size_t{1999}, std::size_t{0}, whole.size() - 100}) {
    stream.Seek(at);
    EXPECT_EQ(stream.Position(), at);
    ASSERT_EQ(stream.Read(got.data(), got.size()), got.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), whole.begin() + static_cast<std::ptrdiff_t>(at))) << "at " << at;
  }
  stream.Seek(whole.size() * 3);
  EXPECT_EQ(stream.Position(), whole.size()) << "a seek past the end stops at the end";
  EXPECT_EQ(stream.Read(got.data(), got.size()), 0u);
}

TEST(ClipStreamTest, ASampleRateTheSynthesiserRefusesGivesAnEmptyStream) {
  // Zero, a negative rate, and the first value outside each end of the accepted range.
  for (int rate : {0, -44100, ClipSynth::MinSampleRate - 1, ClipSynth::MaxSampleRate + 1}) {
    ClipStream stream(Crowded(), rate);
    std::int16_t s = 0;
    EXPECT_EQ(stream.Length(), 0u) << rate;
    EXPECT_EQ(stream.Read(&s, 1), 0u) << rate;
  }
}

}  // namespace
