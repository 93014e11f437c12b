/*
 * Checks the notes MusicComposer writes from the theme recipe, before any sound is made of them.
 * Compose starts a fresh composer and calls Next once per section; the composer moves on with each
 * call, so the sections come in playing order, the opening first. Heard reduces a phrase to a
 * sorted list of tuples, which lets a set spot a repeat wherever in the piece it falls. Times are
 * counted in steps of half a beat, and pitches in semitones with 69 for the A at 440 Hz.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/ClipRecipeReader.h"
#include "engine/audio/MusicComposer.h"

namespace {

using engine::ClipRecipe;
using engine::MusicComposer;
using Line = MusicComposer::Line;
using Note = MusicComposer::Note;

ClipRecipe Theme() {
  std::ifstream in(std::string(UPDRAFT_DATA_DIR) + "/audio/clips.json");
  for (ClipRecipe& r : engine::ClipRecipeReader::Read(nlohmann::json::parse(in), "audio/clips.json"))
    if (r.name == "theme") return r;
  ADD_FAILURE() << "no theme recipe";
  return {};
}

std::vector<MusicComposer::Section> Compose(const ClipRecipe& theme, std::uint32_t seed, std::size_t sections) {
  MusicComposer composer(theme, seed);
  std::vector<MusicComposer::Section> out;
  for (std::size_t i = 0; i < sections; ++i) out.push_back(composer.Next());
  return out;
}

std::size_t SectionsIn(double seconds, const ClipRecipe& theme) {
  // Rounded up, so the sections cover at least the time asked for: 100 seconds of 16-second
  // sections would take 7. The seed given here serves only to build a composer that can be asked
  // for its section length.
  return static_cast<std::size_t>(std::ceil(seconds / MusicComposer(theme, 1).SectionSeconds()));
}

using PhraseNotes = std::vector<std::tuple<int, int, int, int>>;  // line, step in the phrase, steps, pitch

// What a listener hears of a phrase: its lead, or where the lead rests the whole band.
PhraseNotes Heard(const MusicComposer::Section& s, int phrase) {
  // The range leaves out `to`, and a note belongs to the phrase it starts in, even if it sounds on
  // into the next.
  const int from = phrase * MusicComposer::kStepsPerPhrase, to = from + MusicComposer::kStepsPerPhrase;
  // One lead note anywhere in the phrase is enough to leave out the other lines. Two phrases with
  // the same lead over different basses therefore count as the same.
  const bool lead = std::any_of(s.notes.begin(), s.notes.end(),
                                [&](const Note& n) { return n.line == Line::Lead && n.step >= from && n.step < to; });
  PhraseNotes out;
  for (const Note& n : s.notes)
    if (n.step >= from && n.step < to && (!lead || n.line == Line::Lead))
      out.emplace_back(static_cast<int>(n.line), n.step - from, n.steps, n.pitch);
  // Sorting makes the order of the notes within the section irrelevant to the comparison.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(MusicComposerTest, ASeedGivesOnePieceAndAnotherSeedAnother) {
  const ClipRecipe theme = Theme();
  const auto a = Compose(theme, 23, 12), again = Compose(theme, 23, 12), other = Compose(theme, 24, 12);
  int differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].notes, again[i].notes) << "section " << i;
    if (a[i].notes != other[i].notes) ++differing;
  }
  EXPECT_EQ(a[0].notes, other[0].notes) << "every piece opens with the theme";
  // Twelve sections less the shared opening leave eleven that must differ.
  EXPECT_EQ(differing, 11) << "every later section depends on the seed";
}

// The first eight bars are the theme as its recipe writes it: lead, bass and beat.
TEST(MusicComposerTest, ThePieceOpensWithTheTheme) {
  const ClipRecipe theme = Theme();
  const MusicComposer::Section opening = MusicComposer(theme, 5).Next();
  // Pairs the recipe's tracks with lines by position, so the theme must list its lead first, then
  // its bass, then its hat.
  const Line lines[] = {Line::Lead, Line::Bass, Line::Hat};
  for (std::size_t t = 0; t < 3; ++t) {
    std::vector<Note> expected;
    double beat = 0;
    // A track shorter than the eight bars (32 beats) starts over from its first note until they
    // are full.
    for (std::size_t i = 0; beat < 32; ++i) {
      const auto& n = theme.tracks[t].notes[i % theme.tracks[t].notes.size()];
      // A frequency of zero is a rest: it adds no note, but its beats still count below. As an
      // example, 880 Hz at beat 1.5 for half a beat becomes step 3, one step long, pitch 69 + 12 =
      // 81.
      if (n.frequency > 0)
        expected.push_back({lines[t], static_cast<int>(beat * 2), static_cast<int>(n.beats * 2),
                            static_cast<int>(std::lround(69 + 12 * std::log2(n.frequency / 440.0)))});
      beat += n.beats;
    }
    std::vector<Note> got;
    for (const Note& n : opening.notes)
      if (n.line == lines[t]) got.push_back(n);
    // The vectors are compared in order, so the composer must give each line's notes in the order
    // they are played.
    EXPECT_EQ(got, expected) << "track " << t;
  }
}

// No phrase is heard twice in the first twenty minutes (and a little more), for any seed.
TEST(MusicComposerTest, NoPhraseRepeatsInTwentyMinutes) {
  const ClipRecipe theme = Theme();
  const std::size_t sections = SectionsIn(21 * 60, theme);
  // The last seed is above 2147483647, so it also covers seeds that would not fit a signed 32-bit
  // integer.
  for (std::uint32_t seed : {1u, 23u, 4000000000u}) {
    // A new set for each seed: different seeds share the opening, which must not count as a
    // repeat.
    std::set<PhraseNotes> heard;
    for (const MusicComposer::Section& s : Compose(theme, seed, sections))
      for (int p = 0; p < MusicComposer::kPhrasesPerSection; ++p) {
        const PhraseNotes phrase = Heard(s, p);
        EXPECT_FALSE(phrase.empty()) << "seed " << seed << " section " << s.index << " phrase " << p << " is silent";
        EXPECT_TRUE(heard.insert(phrase).second) << "seed " << seed << " section " << s.index << " phrase " << p << " repeats";
      }
  }
}

// Variations keep the theme's key (A minor, with the G sharp of its E major chord) and its
// instruments' ranges, and change the arrangement: the lead rests in some sections, a second voice
// plays in others, the bass and the beat take more than one pattern.
TEST(MusicComposerTest, VariationsStayInTheKeyAndChangeTheArrangement) {
  const ClipRecipe theme = Theme();
  // Pitches modulo 12, with C as 0: 9 is A and 8 is the G sharp. A lead note of 76 gives 4, an E,
  // which is in the key.
  const std::set<int> key = {9, 11, 0, 2, 4, 5, 7, 8};
  std::size_t withoutLead = 0, withCounter = 0;
  std::set<std::vector<std::tuple<int, int>>> bassBars, hatBars;
  for (const MusicComposer::Section& s : Compose(theme, 23, SectionsIn(20 * 60, theme))) {
    bool lead = false, counter = false;
    for (const Note& n : s.notes) {
      EXPECT_GE(n.step, 0);
      // A note may end exactly on the section's last boundary, but not after it.
      EXPECT_LE(n.step + n.steps, MusicComposer::kStepsPerSection) << "a note runs into the next section";
      switch (n.line) {
        case Line::Lead:
          lead = true;
          EXPECT_TRUE(key.contains(n.pitch % 12)) << "section " << s.index << " lead " << n.pitch;
          // The lead keeps between the E at 64 and the D at 86, and the bass below between the E
          // at 40 and the E at 64.
          EXPECT_GE(n.pitch, 64);
          EXPECT_LE(n.pitch, 86);
          break;
        case Line::Counter:
          counter = true;
          EXPECT_TRUE(key.contains(n.pitch % 12)) << "section " << s.index << " counter " << n.pitch;
          break;
        case Line::Bass:
          EXPECT_TRUE(key.contains(n.pitch % 12)) << "section " << s.index << " bass " << n.pitch;
          EXPECT_GE(n.pitch, 40);
          EXPECT_LE(n.pitch, 64);
          break;
        // Drum notes are not held to the key or to a range.
        case Line::Hat:
        case Line::Snare:
          break;
      }
    }
    withoutLead += lead ? 0 : 1;
    withCounter += counter ? 1 : 0;
    // Only the rhythm of each section's first bar is kept, as starts and lengths without pitch, so
    // one bass pattern played on two chords counts once. A bar without bass or hat gives an empty
    // list, which counts as a pattern too.
    std::vector<std::tuple<int, int>> bass, hats;
    for (const Note& n : s.notes)
      if (n.step < MusicComposer::kStepsPerBar) {
        if (n.line == Line::Bass) bass.emplace_back(n.step, n.steps);
        if (n.line == Line::Hat) hats.emplace_back(n.step, n.steps);
      }
    bassBars.insert(bass);
    hatBars.insert(hats);
  }
  EXPECT_GT(withoutLead, 0u);
  EXPECT_GT(withCounter, 0u);
  EXPECT_GT(bassBars.size(), 2u);
  EXPECT_GT(hatBars.size(), 2u);
}

// A theme without a bass track composes nothing rather than fail.
TEST(MusicComposerTest, AThemeWithOneTrackComposesSilence) {
  ClipRecipe theme = Theme();
  // Only the first track is left, the one the opening plays as its lead.
  theme.tracks.resize(1);
  MusicComposer composer(theme, 1);
  // Goes past the opening, so that later sections are shown to stay empty as well.
  for (int i = 0; i < 3; ++i) {
    const MusicComposer::Section s = composer.Next();
    EXPECT_TRUE(s.notes.empty());
    EXPECT_TRUE(composer.Voices(s).empty());
  }
}

}  // namespace
