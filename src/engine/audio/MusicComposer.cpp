#include "engine/audio/MusicComposer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

using Line = MusicComposer::Line;
using Note = MusicComposer::Note;
constexpr int kStepsPerBar = MusicComposer::kStepsPerBar;

// The bass note of a chord names it: A2 is A minor, F2 is F major.
struct Chord {
  int root;
  bool minor;
};
constexpr Chord kAm{45, true}, kC{48, false}, kDm{50, true}, kEm{52, true}, kE{52, false}, kF{41, false}, kG{43, false};
using Progression = std::array<Chord, MusicComposer::kBarsPerPhrase>;
// The theme's own is first; the rest stay in A minor, E major lending its G sharp as the theme's
// key would at a cadence.
const std::array<Progression, 10> kProgressions = {{
    {kAm, kF, kC, kG},
    {kAm, kDm, kG, kC},
    {kF, kG, kAm, kAm},
    {kAm, kG, kF, kE},
    {kAm, kEm, kF, kG},
    {kF, kC, kG, kAm},
    {kDm, kAm, kE, kAm},
    {kC, kG, kAm, kF},
    {kAm, kF, kG, kE},
    {kDm, kG, kC, kAm},
}};

// Bars of the lead in steps; a negative length is a rest. The first ones are the theme's.
const std::vector<std::vector<int>> kBarRhythms = {
    {2, 1, 1, 2, 2}, {1, 1, 2, 2, 2}, {2, 2, 2, 2}, {3, 1, 2, 2}, {2, 1, 1, 2, 1, 1}, {1, 1, 1, 1, 2, 2},
    {2, 2, 1, 1, 2}, {4, 2, 2},       {2, 2, 4},    {3, 1, 3, 1}, {1, 1, 2, 1, 1, 2}, {2, -1, 1, 2, 2},
};
// The last bar of a phrase: it comes to rest on a long note.
const std::vector<std::vector<int>> kCadences = {
    {3, 1, 2, -2}, {4, 2, -2}, {2, 2, 4}, {6, -2}, {1, 1, 2, 4}, {8}, {2, 1, 1, 4},
};

// A bar of bass: (steps, 0 root / 1 fifth / 2 octave); negative steps rest. The theme's first.
using BassBar = std::vector<std::array<int, 2>>;
const std::vector<BassBar> kBassBars = {
    {{2, 0}, {2, 0}, {2, 1}, {2, 0}},
    {{3, 0}, {1, 0}, {2, 1}, {2, 2}},
    {{2, 0}, {2, 2}, {2, 1}, {2, 2}},
    {{1, 0}, {1, 0}, {1, 2}, {1, 0}, {1, 0}, {1, 0}, {1, 2}, {1, 0}},
    {{2, 0}, {-1, 0}, {1, 0}, {2, 1}, {2, 0}},
    {{6, 0}, {2, 1}},
};
// Breakdowns hold their bass.
const std::vector<BassBar> kLongBassBars = {{{8, 0}}, {{4, 0}, {4, 1}}};

struct Beat {
  std::vector<int> hats;    // steps of the bar
  std::vector<int> snares;
};
const std::vector<Beat> kBeats = {
    {{1, 3, 5, 7}, {}},
    {{0, 1, 2, 3, 4, 5, 6, 7}, {}},
    {{1, 3, 5, 7}, {2, 6}},
    {{0, 1, 2, 3, 4, 5, 6, 7}, {2, 6}},
    {{0, 2, 4, 6}, {2, 6}},
};

// Chord tones by index (root, third, fifth, octave) over the steps of a bar.
const std::vector<std::array<int, kStepsPerBar>> kArpeggios = {
    {0, 1, 2, 1, 0, 1, 2, 1}, {0, 1, 2, 3, 2, 1, 0, 1}, {0, 2, 1, 2, 0, 2, 1, 2}, {0, 1, 2, 3, 0, 1, 2, 3},
};

enum class Counter { None, Arpeggio, Held };

constexpr int kLeadLow = 64, kLeadHigh = 86;  // E4 to D6, around the theme's G4 to C6
constexpr int kSnarePitch = 93;               // noise drawn at A6's rate: a dull snap under the hats
constexpr std::array<int, 7> kScale = {9, 11, 0, 2, 4, 5, 7};  // A natural minor

int PitchOf(float hz) { return static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440.0))); }
float HzOf(int pitch) { return static_cast<float>(440.0 * std::pow(2.0, (pitch - 69) / 12.0)); }
int ClassOf(int pitch) { return ((pitch % 12) + 12) % 12; }

std::array<int, 3> ChordClasses(Chord c) { return {ClassOf(c.root), ClassOf(c.root + (c.minor ? 3 : 4)), ClassOf(c.root + 7)}; }

bool InScale(int pitch) { return std::find(kScale.begin(), kScale.end(), ClassOf(pitch)) != kScale.end(); }

// The lead's pitch nearest `target` whose class is one of `classes`.
template <std::size_t N>
int Nearest(int target, const std::array<int, N>& classes) {
  int best = kLeadLow, bestDistance = 1000;
  for (int p = kLeadLow; p <= kLeadHigh; ++p) {
    if (std::find(classes.begin(), classes.end(), ClassOf(p)) == classes.end()) continue;
    if (std::abs(p - target) < bestDistance) best = p, bestDistance = std::abs(p - target);
  }
  return best;
}

// `steps` scale steps from `pitch` (taken to the scale first), kept in the lead's range.
int ScaleStep(int pitch, int steps) {
  while (!InScale(pitch)) --pitch;
  int moved = pitch;
  for (int i = 0; i < std::abs(steps); ++i) {
    int next = moved + (steps > 0 ? 1 : -1);
    while (!InScale(next)) next += steps > 0 ? 1 : -1;
    if (next < kLeadLow || next > kLeadHigh) break;
    moved = next;
  }
  return moved;
}

std::uint64_t Mix(std::uint64_t mark, std::uint64_t value) {
  mark ^= value;
  return mark * 0x100000001b3ull;
}

// SplitMix64: our own arithmetic, so a seed gives the same piece on every toolchain.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  template <class List>
  const auto& Pick(const List& list) {
    return list[static_cast<std::size_t>(Below(static_cast<int>(list.size())))];
  }

 private:
  std::uint64_t state_;
};

// A phrase of lead over `chords`, from `start` (a step of the section), walking on from `at`.
// `rhythms` gives the first three bars' rhythms, drawn when empty.
void Melody(Draw& d, const Progression& chords, int start, int& at, std::vector<std::vector<int>>& rhythms,
            std::vector<Note>& out);

}  // namespace

MusicComposer::MusicComposer(const ClipRecipe& theme, std::uint32_t seed) : tracks_(theme.tracks), seed_(seed) {
  if (tracks_.size() < 2) return;
  if (tracks_[0].beatsPerMinute > 0 && std::isfinite(tracks_[0].beatsPerMinute))
    secondsPerStep_ = 60.0 / tracks_[0].beatsPerMinute / kStepsPerBeat;
  ClipVoice lead = tracks_[0].voice, counter = lead, bass = tracks_[1].voice;
  counter.volume = lead.volume * 0.45f;
  ClipVoice hat = tracks_.size() > 2 ? tracks_[2].voice : ClipVoice{};
  ClipVoice snare = hat;
  snare.envelope.decay = 0.12f;
  snare.envelope.release = 0.06f;
  snare.volume = hat.volume * 1.1f;
  instruments_ = {lead, counter, bass, hat, snare};
  if (tracks_.size() > 2)
    for (const ClipTrack::Note& n : tracks_[2].notes)
      if (n.frequency > 0) {
        hatPitch_ = PitchOf(n.frequency);
        break;
      }
  for (const Note& n : Opening().notes)
    if (n.line == Line::Lead && n.step < kStepsPerPhrase) themeLead_.push_back(n);
}

MusicComposer::Section MusicComposer::Opening() const {
  Section s;
  const Line lines[] = {Line::Lead, Line::Bass, Line::Hat};
  for (std::size_t t = 0; t < std::min<std::size_t>(tracks_.size(), 3); ++t) {
    const std::vector<ClipTrack::Note>& notes = tracks_[t].notes;
    if (notes.empty()) continue;
    for (int step = 0, i = 0; step < kStepsPerSection; ++i) {
      const ClipTrack::Note& n = notes[static_cast<std::size_t>(i) % notes.size()];
      const int steps = std::max(1, static_cast<int>(std::lround(n.beats * kStepsPerBeat)));
      if (n.frequency > 0) s.notes.push_back({lines[t], step, std::min(steps, kStepsPerSection - step), PitchOf(n.frequency)});
      step += steps;
    }
  }
  return s;
}

MusicComposer::Section MusicComposer::Variation(std::size_t index, std::uint64_t attempt) const {
  Draw d((static_cast<std::uint64_t>(seed_) << 32) ^ (static_cast<std::uint64_t>(index) * 0x9E3779B97F4A7C15ull) ^ (attempt << 48));
  Section s;
  // A recall of the theme every fifth section, a breakdown without the lead or the beat every
  // seventh (about two minutes apart); the rest of the arrangement is drawn.
  const bool recall = index % 5 == 0;
  const bool breakdown = !recall && index % 7 == 3;
  Counter counter = breakdown ? (d.Chance(50) ? Counter::Arpeggio : Counter::Held)
                              : std::array{Counter::None, Counter::Arpeggio, Counter::Held}[static_cast<std::size_t>(d.Below(3))];
  std::array<Progression, 2> chords = {d.Pick(kProgressions), d.Pick(kProgressions)};
  if (recall) chords[0] = kProgressions[0];
  if (d.Chance(35)) chords[1] = chords[0];

  if (!breakdown) {
    int at = ScaleStep(kLeadLow + 8 + d.Below(8), 0);
    std::vector<std::vector<int>> rhythms;
    for (int phrase = 0; phrase < kPhrasesPerSection; ++phrase) {
      if (phrase == 0 && recall) {
        // The theme's tune with some notes moved a step and some long ones split in two.
        for (const Note& n : themeLead_) {
          const int pitch = d.Chance(35) ? ScaleStep(n.pitch, d.Chance(50) ? 1 : -1) : n.pitch;
          if (n.steps == 2 && d.Chance(25)) {
            s.notes.push_back({Line::Lead, n.step, 1, pitch});
            s.notes.push_back({Line::Lead, n.step + 1, 1, ScaleStep(pitch, d.Chance(50) ? 1 : -1)});
          } else {
            s.notes.push_back({Line::Lead, n.step, n.steps, pitch});
          }
          at = pitch;
        }
        continue;
      }
      // The second phrase answers the first in its rhythm, or goes its own way.
      if (phrase == 1 && !d.Chance(40)) rhythms.clear();
      Melody(d, chords[static_cast<std::size_t>(phrase)], phrase * kStepsPerPhrase, at, rhythms, s.notes);
    }
  }

  if (counter != Counter::None) {
    const auto& arpeggio = d.Pick(kArpeggios);
    const bool fifthFirst = d.Chance(50);
    for (int bar = 0; bar < kStepsPerSection / kStepsPerBar; ++bar) {
      const Chord c = chords[static_cast<std::size_t>(bar / kBarsPerPhrase)][static_cast<std::size_t>(bar % kBarsPerPhrase)];
      const int base = 57 + ClassOf(c.root - 57);  // A3 to G#4
      const std::array<int, 4> tones = {base, base + (c.minor ? 3 : 4), base + 7, base + 12};
      const int barStart = bar * kStepsPerBar;
      if (counter == Counter::Arpeggio) {
        for (int i = 0; i < kStepsPerBar; ++i)
          s.notes.push_back({Line::Counter, barStart + i, 1, tones[static_cast<std::size_t>(arpeggio[static_cast<std::size_t>(i)])]});
      } else {
        s.notes.push_back({Line::Counter, barStart, 4, fifthFirst ? tones[2] : tones[1] + 12});
        s.notes.push_back({Line::Counter, barStart + 4, 4, fifthFirst ? tones[1] + 12 : tones[2]});
      }
    }
  }

  const BassBar& bass = breakdown ? d.Pick(kLongBassBars) : d.Pick(kBassBars);
  for (int bar = 0; bar < kStepsPerSection / kStepsPerBar; ++bar) {
    const Chord c = chords[static_cast<std::size_t>(bar / kBarsPerPhrase)][static_cast<std::size_t>(bar % kBarsPerPhrase)];
    int step = bar * kStepsPerBar;
    for (const auto& [steps, degree] : bass) {
      if (steps > 0) s.notes.push_back({Line::Bass, step, steps, c.root + std::array{0, 7, 12}[static_cast<std::size_t>(degree)]});
      step += std::abs(steps);
    }
  }

  if (!breakdown && tracks_.size() > 2) {
    const int hatPitch = hatPitch_;
    const Beat& beat = d.Pick(kBeats);
    const int bars = kStepsPerSection / kStepsPerBar;
    for (int bar = 0; bar < bars; ++bar)
      for (int step : beat.hats) s.notes.push_back({Line::Hat, bar * kStepsPerBar + step, 1, hatPitch});
    for (int bar = 0; bar < bars; ++bar) {
      // The section's last bar rolls into the next one.
      const std::vector<int> fill = {4, 5, 6, 7};
      const std::vector<int>& snares = bar == bars - 1 && !beat.snares.empty() ? fill : beat.snares;
      for (int step : snares) s.notes.push_back({Line::Snare, bar * kStepsPerBar + step, 1, kSnarePitch});
    }
  }
  return s;
}

namespace {

void Melody(Draw& d, const Progression& chords, int start, int& at, std::vector<std::vector<int>>& rhythms,
            std::vector<Note>& out) {
  if (rhythms.empty()) {
    const std::vector<int>& a = d.Pick(kBarRhythms);
    const std::vector<int>& b = d.Chance(30) ? a : d.Pick(kBarRhythms);
    const std::vector<int>& c = d.Chance(60) ? a : d.Pick(kBarRhythms);
    rhythms = {a, b, c};
  }
  static constexpr std::array<int, 8> kMoves = {-2, -1, -1, 0, 1, 1, 2, 3};
  for (int bar = 0; bar < MusicComposer::kBarsPerPhrase; ++bar) {
    const bool cadence = bar == MusicComposer::kBarsPerPhrase - 1;
    const std::vector<int>& rhythm = cadence ? d.Pick(kCadences) : rhythms[static_cast<std::size_t>(bar)];
    const Chord chord = chords[static_cast<std::size_t>(bar)];
    int step = 0;
    for (std::size_t i = 0; i < rhythm.size(); ++i) {
      const int length = rhythm[i];
      if (length < 0) {
        step -= length;
        continue;
      }
      const bool last = cadence && std::all_of(rhythm.begin() + static_cast<std::ptrdiff_t>(i) + 1, rhythm.end(), [](int r) { return r < 0; });
      // Lean back towards the middle of the range from its edges.
      int move = kMoves[static_cast<std::size_t>(d.Below(static_cast<int>(kMoves.size())))];
      if (at > 81 && move > 0) move = -move;
      if (at < 67 && move < 0) move = -move;
      if (last) {
        const std::array<int, 3> tones = ChordClasses(chord);
        at = Nearest(at + move, std::array{tones[0], tones[1]});
      } else if (step % 4 == 0) {
        at = Nearest(at + 2 * move, ChordClasses(chord));  // the bar's strong beats sit on the chord
      } else {
        at = ScaleStep(at, move);
      }
      out.push_back({Line::Lead, start + bar * kStepsPerBar + step, length, at});
      step += length;
    }
  }
}

}  // namespace

bool MusicComposer::Fresh(const Section& section, std::vector<std::uint64_t>& marks) const {
  marks.clear();
  for (int phrase = 0; phrase < kPhrasesPerSection; ++phrase) {
    const int from = phrase * kStepsPerPhrase, to = from + kStepsPerPhrase;
    auto inPhrase = [&](const Note& n) { return n.step >= from && n.step < to; };
    const bool leadPlays = std::any_of(section.notes.begin(), section.notes.end(),
                                       [&](const Note& n) { return n.line == Line::Lead && inPhrase(n); });
    std::uint64_t mark = 0xcbf29ce484222325ull ^ (leadPlays ? 1 : 2);
    for (const Note& n : section.notes) {
      if (!inPhrase(n) || (leadPlays && n.line != Line::Lead)) continue;
      mark = Mix(mark, static_cast<std::uint64_t>(n.line));
      mark = Mix(mark, static_cast<std::uint64_t>(n.step - from));
      mark = Mix(mark, static_cast<std::uint64_t>(n.steps));
      mark = Mix(mark, static_cast<std::uint64_t>(n.pitch));
    }
    if (heard_.contains(mark) || std::find(marks.begin(), marks.end(), mark) != marks.end()) return false;
    marks.push_back(mark);
  }
  return true;
}

MusicComposer::Section MusicComposer::Next() {
  Section s;
  std::vector<std::uint64_t> marks;
  if (tracks_.size() < 2) {
    s.index = next_++;
    return s;
  }
  if (next_ == 0) {
    s = Opening();
    Fresh(s, marks);
  } else {
    // A section that repeats a phrase is drawn again; after many tries (none seen) the last one stands.
    for (std::uint64_t attempt = 0; attempt < 64; ++attempt) {
      s = Variation(next_, attempt);
      if (Fresh(s, marks)) break;
    }
  }
  heard_.insert(marks.begin(), marks.end());
  s.index = next_++;
  return s;
}

std::vector<ClipVoice> MusicComposer::Voices(const Section& section) const {
  std::vector<ClipVoice> voices;
  if (instruments_.empty()) return voices;
  voices.reserve(section.notes.size());
  for (const Note& n : section.notes) {
    ClipVoice v = instruments_[static_cast<std::size_t>(n.line)];
    v.start = static_cast<float>(n.step * secondsPerStep_);
    v.duration = static_cast<float>(n.steps * secondsPerStep_);
    v.frequency = v.endFrequency = HzOf(n.pitch);
    voices.push_back(v);
  }
  return voices;
}

}  // namespace engine
