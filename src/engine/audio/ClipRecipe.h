#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How loudness follows a note: rise to full over `attack`, fall to `sustain` (0..1) over `decay`,
// hold while the note lasts, fade to silence over `release` once it ends. Seconds.
struct Envelope {
  float attack = 0.005f;
  float decay = 0;
  float sustain = 1;
  float release = 0.02f;
};

// One tone or noise burst of a clip.
struct ClipVoice {
  enum class Wave { Sine, Square, Triangle, Saw, Noise };
  enum class Sweep { Linear, Exponential };

  Wave wave = Wave::Sine;
  // Hz at the start and at the end of the note; for noise, how often a new random value is drawn
  // (0: every sample, the brightest hiss).
  float frequency = 440;
  float endFrequency = 440;
  Sweep sweep = Sweep::Exponential;
  float start = 0;      // seconds into the clip
  float duration = 0.2f;  // seconds the note is held, before its release
  float volume = 1;
  float duty = 0.5f;    // share of each square-wave period spent high
  Envelope envelope;
  std::uint32_t seed = 1;  // noise comes from this seed, so a clip sounds the same every launch
};

// A run of notes played one after another with the same voice: a line of a music piece.
struct ClipTrack {
  struct Note {
    float frequency = 0;  // Hz; 0 is a rest
    float beats = 1;
  };

  ClipVoice voice;  // frequency, duration and start are taken from each note
  float beatsPerMinute = 120;
  float start = 0;  // seconds into the clip
  int repeat = 1;   // times the notes are played
  std::vector<Note> notes;
};

// A piece of music composed as it plays (MusicComposer): the recipe's tracks are its instruments
// and its opening, and the piece goes on with new sections for `minutes`.
struct Composition {
  static constexpr float MaxMinutes = 600;
  std::uint32_t seed = 1;
  float minutes = 20;
};

// A sound, described well enough to be synthesised: voices and tracks mixed, then scaled by `volume`.
struct ClipRecipe {
  std::string name;
  float volume = 1;
  // A piece of music: streamed by the mixer's music player, at the music volume, rather than
  // played as an effect.
  bool music = false;
  std::optional<Composition> composition;  // music only
  std::vector<ClipVoice> voices;
  std::vector<ClipTrack> tracks;
};

}  // namespace engine
