/*
 * Checks how clip recipes are read from JSON: voices, note tracks and compositions with their
 * defaults, and the errors for bad data. Most tests feed small JSON texts to the reader and
 * compare the fields of the recipes it returns, or the message of the DataError it throws. The
 * last one reads the game's own clip file and carries on through the synthesizer, so data that
 * parses but gives silence or overdriven sound fails as well.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/ClipRecipeReader.h"
#include "engine/audio/ClipSynth.h"
#include "engine/scene/DataError.h"

namespace {

using engine::ClipRecipeReader;
using engine::ClipVoice;
using nlohmann::json;

// One clip made of voices and one made of a track. The second voice leaves out most fields, to
// show the defaults.
TEST(ClipRecipeReaderTest, VoicesAndTracksComeFromData) {
  const auto recipes = ClipRecipeReader::Read(json::parse(R"({"clips": {
      "zap": {"volume": 0.8, "voices": [
          {"wave": "square", "frequency": 300, "to": 1200, "sweep": "linear", "duration": 0.3, "duty": 0.25,
           "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "release": 0.05}},
          {"wave": "noise", "start": 0.1, "seed": 9}]},
      "tune": {"music": true, "tracks": [{"wave": "triangle", "bpm": 90, "repeat": 3, "start": 1, "notes": "C4 E4:0.5 - G4:1.5"}]}}})"),
                                              "clips.json");
  ASSERT_EQ(recipes.size(), 2u);
  // Found by name, since the order of the recipes need not be that of the text. The size check
  // above makes both indexes valid.
  const auto& tune = recipes[0].name == "tune" ? recipes[0] : recipes[1];
  const auto& zap = recipes[0].name == "zap" ? recipes[0] : recipes[1];
  EXPECT_FLOAT_EQ(zap.volume, 0.8f);
  ASSERT_EQ(zap.voices.size(), 2u);
  const ClipVoice& v = zap.voices[0];
  EXPECT_EQ(v.wave, ClipVoice::Wave::Square);
  EXPECT_FLOAT_EQ(v.frequency, 300);
  EXPECT_FLOAT_EQ(v.endFrequency, 1200);
  EXPECT_EQ(v.sweep, ClipVoice::Sweep::Linear);
  EXPECT_FLOAT_EQ(v.duty, 0.25f);
  EXPECT_FLOAT_EQ(v.envelope.sustain, 0.5f);
  EXPECT_FLOAT_EQ(zap.voices[1].endFrequency, 440) << "\"to\" follows \"frequency\" when left out";
  EXPECT_FLOAT_EQ(zap.voices[1].start, 0.1f);
  EXPECT_EQ(zap.voices[1].seed, 9u);

  EXPECT_TRUE(tune.music);
  EXPECT_FALSE(zap.music);
  ASSERT_EQ(tune.tracks.size(), 1u);
  const auto& t = tune.tracks[0];
  EXPECT_FLOAT_EQ(t.beatsPerMinute, 90);
  EXPECT_EQ(t.repeat, 3);
  EXPECT_FLOAT_EQ(t.start, 1);
  // The text "C4 E4:0.5 - G4:1.5" splits at the spaces into four notes. The number after a colon
  // is the length in beats, and "-" is a rest, read as frequency 0.
  ASSERT_EQ(t.notes.size(), 4u);
  // C4 lies nine semitones below A4 at 440 Hz: 440 / 2^(9/12) is about 261.63.
  EXPECT_NEAR(t.notes[0].frequency, 261.63f, 0.01);
  EXPECT_FLOAT_EQ(t.notes[1].beats, 0.5f);
  EXPECT_FLOAT_EQ(t.notes[2].frequency, 0);
  EXPECT_FLOAT_EQ(t.notes[3].beats, 1.5f);
}

// A composed piece's seed and length, or their defaults.
TEST(ClipRecipeReaderTest, ACompositionComesFromData) {
  const auto recipes = ClipRecipeReader::Read(json::parse(R"({"clips": {
      "a": {"music": true, "compose": {"seed": 7, "minutes": 45}, "tracks": [{"notes": "C4"}, {"notes": "C3"}]},
      "b": {"music": true, "compose": {}, "tracks": [{"notes": "C4"}, {"notes": "C3"}]},
      "c": {"music": true, "tracks": [{"notes": "C4"}, {"notes": "C3"}]}}})"),
                                              "clips.json");
  ASSERT_EQ(recipes.size(), 3u);
  for (const auto& r : recipes) {
    SCOPED_TRACE(r.name);
    // Without "compose" there is no composition at all, while the empty object of "b" gives one
    // with the defaults, seed 1 and 20 minutes.
    if (r.name == "c") {
      EXPECT_FALSE(r.composition);
      continue;
    }
    ASSERT_TRUE(r.composition);
    EXPECT_EQ(r.composition->seed, r.name == "a" ? 7u : 1u);
    EXPECT_FLOAT_EQ(r.composition->minutes, r.name == "a" ? 45 : 20);
  }
}

// The cases go from the outer shape to voices, tracks and compositions, and unknown fields such as
// 'pitch' are refused too. Each part of the "longer than" case is accepted alone, but 64 beats at
// 1 beat a minute, repeated 1000 times, would last 64000 minutes.
TEST(ClipRecipeReaderTest, BadRecipesAreNamedErrors) {
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {
      {R"([])", "clips.json"},
      {R"({"clips": []})", "clips.json"},
      {R"({"clips": {"a": 3}})", "clip 'a'"},
      {R"({"clips": {"a": {}}})", "clip 'a'"},
      {R"({"clips": {"a": {"voices": [{"wave": "organ"}]}}})", "'wave'"},
      {R"({"clips": {"a": {"voices": [{"frequency": -5}]}}})", "'frequency'"},
      {R"({"clips": {"a": {"voices": [{"duration": 1e9}]}}})", "'duration'"},
      {R"({"clips": {"a": {"voices": [{"volume": "loud"}]}}})", "'volume'"},
      {R"({"clips": {"a": {"voices": [{"envelope": {"sustain": 2}}]}}})", "'sustain'"},
      {R"({"clips": {"a": {"voices": [{"envelope": {"hold": 2}}]}}})", "'hold'"},
      {R"({"clips": {"a": {"voices": [{"pitch": 2}]}}})", "'pitch'"},
      {R"({"clips": {"a": {"voices": [3]}}})", "'voices'"},
      {R"({"clips": {"a": {"tracks": [{"notes": ""}]}}})", "'notes'"},
      {R"({"clips": {"a": {"tracks": [{"notes": "C4 X9"}]}}})", "X9"},
      {R"({"clips": {"a": {"tracks": [{"notes": "C4:"}]}}})", "C4:"},
      {R"({"clips": {"a": {"tracks": [{"notes": "C4:2x"}]}}})", "C4:2x"},
      {R"({"clips": {"a": {"tracks": [{"notes": "C4:0"}]}}})", "C4:0"},
      {R"({"clips": {"a": {"tracks": [{"notes": "C4", "duration": 2}]}}})", "'duration'"},
      {R"({"clips": {"a": {"tracks": [{"notes": "C4", "bpm": 0}]}}})", "'bpm'"},
      {R"({"clips": {"a": {"tracks": [{"notes": "C4:64", "bpm": 1, "repeat": 1000}]}}})", "longer than"},
      {R"({"clips": {"a": {"compose": {}, "tracks": [{"notes": "C4"}, {"notes": "C3"}]}}})", "only music is composed"},
      {R"({"clips": {"a": {"music": true, "compose": {}, "tracks": [{"notes": "C4"}]}}})", "a lead track and a bass track"},
      {R"({"clips": {"a": {"music": true, "compose": 5, "tracks": [{"notes": "C4"}, {"notes": "C3"}]}}})", "'compose'"},
      {R"({"clips": {"a": {"music": true, "compose": {"minutes": 0}, "tracks": [{"notes": "C4"}, {"notes": "C3"}]}}})", "'minutes'"},
      {R"({"clips": {"a": {"music": true, "compose": {"minutes": 601}, "tracks": [{"notes": "C4"}, {"notes": "C3"}]}}})", "'minutes'"},
      {R"({"clips": {"a": {"music": true, "compose": {"seed": -1}, "tracks": [{"notes": "C4"}, {"notes": "C3"}]}}})", "'seed'"},
      {R"({"clips": {"a": {"music": true, "compose": {"tempo": 90}, "tracks": [{"notes": "C4"}, {"notes": "C3"}]}}})", "'tempo'"},
  };
  for (const Case& c : cases) {
    try {
      (void)ClipRecipeReader::Read(json::parse(c.text), "clips.json");
      // Reached when nothing was thrown. It marks the test as failed but lets the remaining cases
      // run.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const engine::DataError& e) {
      // The message must name both the faulty part and the file, so that whoever edits the data
      // can find it.
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("clips.json"), std::string::npos) << e.what();
    }
  }
}

// The game's own recipes read and make sound of a sensible length.
TEST(ClipRecipeReaderTest, TheGamesClipsAreUsable) {
  std::ifstream in(std::string(UPDRAFT_DATA_DIR) + "/audio/clips.json");
  // Stops here if the file cannot be opened, before the parser is given a dead stream.
  ASSERT_TRUE(in) << "data/audio/clips.json";
  const auto recipes = ClipRecipeReader::Read(json::parse(in), "audio/clips.json");
  for (const char* name : {"crash", "glide", "gold", "booster", "theme"}) {
    const auto it = std::find_if(recipes.begin(), recipes.end(), [&](const auto& r) { return r.name == name; });
    // An assertion that ends the test, because the iterator is dereferenced just below.
    ASSERT_NE(it, recipes.end()) << name;
    const engine::PcmClip clip = engine::ClipSynth::Synthesize(*it, 22050);
    EXPECT_GT(clip.Seconds(), 0.1) << name;
    int peak = 0;
    // Widened to int before abs, so a sample of -32768 counts as 32768 and fails the upper bound
    // instead of overflowing.
    for (auto s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << name << " is audible";
    EXPECT_LT(peak, 32767) << name << " does not clip";
  }
}

}  // namespace
