#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/audio/ClipRecipe.h"

namespace engine {

// Composes a piece a section at a time from a theme: the theme's tracks are the instruments (the
// first the lead, the second the bass, a third, if any, the beat) and the theme's own first eight
// bars open the piece. Every later section is a variation in the theme's key (A minor), tempo and
// instruments, with chords, melody, bass line, beat and arrangement drawn anew; now and then the
// lead recalls the theme's tune, changed. Sections come in order, the same seed giving the same
// piece; no four-bar phrase of the lead (or, where the lead rests, of the whole band) sounds twice:
// a section that would repeat one is drawn again. Keeps one 64-bit mark per phrase played.
class MusicComposer {
 public:
  enum class Line { Lead, Counter, Bass, Hat, Snare };

  static constexpr int kStepsPerBeat = 2;  // a step is an eighth note
  static constexpr int kStepsPerBar = 4 * kStepsPerBeat;
  static constexpr int kBarsPerPhrase = 4;
  static constexpr int kStepsPerPhrase = kBarsPerPhrase * kStepsPerBar;
  static constexpr int kPhrasesPerSection = 2;
  static constexpr int kStepsPerSection = kPhrasesPerSection * kStepsPerPhrase;

  struct Note {
    Line line;
    int step;   // from the section's start
    int steps;  // held for
    int pitch;  // MIDI number; for the beat, the noise's rate as a note
    bool operator==(const Note&) const = default;
  };

  struct Section {
    std::size_t index = 0;
    std::vector<Note> notes;  // by line, then by step
  };

  // `theme` needs two tracks (ClipRecipeReader checks a composed recipe has them); one with fewer
  // composes silence.
  MusicComposer(const ClipRecipe& theme, std::uint32_t seed);

  double SecondsPerStep() const { return secondsPerStep_; }
  double SectionSeconds() const { return secondsPerStep_ * kStepsPerSection; }

  // The next section, 0 first.
  Section Next();
  // The voices that play `section`, each starting in seconds from the section's start.
  std::vector<ClipVoice> Voices(const Section& section) const;

 private:
  Section Opening() const;
  Section Variation(std::size_t index, std::uint64_t attempt) const;
  // Marks of the section's phrases; false if one was heard before (or twice in the section).
  bool Fresh(const Section& section, std::vector<std::uint64_t>& marks) const;

  std::vector<ClipVoice> instruments_;  // by Line
  std::vector<Note> themeLead_;         // the theme's first phrase of lead, for recalling it
  std::vector<ClipTrack> tracks_;
  int hatPitch_ = 108;  // the beat's noise rate, as the theme's beat has it
  double secondsPerStep_ = 0.25;
  std::uint32_t seed_;
  std::size_t next_ = 0;
  std::unordered_set<std::uint64_t> heard_;
};

}  // namespace engine
