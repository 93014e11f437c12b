#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/ClipRecipe.h"
#include "engine/audio/PcmClip.h"

namespace engine {

// Turns clip recipes into samples. Pure functions of their arguments: the same recipe gives the same
// samples on every launch and every thread, so clips can be made on a worker thread.
class ClipSynth {
 public:
  static constexpr int MinSampleRate = 8000;
  static constexpr int MaxSampleRate = 192000;
  // No clip is longer: a recipe that asks for more is cut here.
  static constexpr double MaxSeconds = 600;
  static constexpr float MinPitch = 0.05f;
  static constexpr float MaxPitch = 20;

  // Seconds from the clip's start to the end of its last release, before the MaxSeconds cut.
  static double Length(const ClipRecipe& recipe);

  // Samples in the clip at `sampleRate` (its Length, cut at MaxSeconds); 0 for a sample rate
  // outside [MinSampleRate, MaxSampleRate].
  static std::size_t SampleCount(const ClipRecipe& recipe, int sampleRate);
  // Every voice of the clip in mixing order: its own voices, then each track's notes as voices.
  static std::vector<ClipVoice> Voices(const ClipRecipe& recipe);
  // A sample of the mix scaled by the clip's volume, clamped to the 16-bit range.
  static std::int16_t ToSample(float mixed, float volume);

  // The mix of every voice and track, clamped to the 16-bit range. An empty clip for a sample rate
  // outside [MinSampleRate, MaxSampleRate].
  static PcmClip Synthesize(const ClipRecipe& recipe, int sampleRate);

  // The clip played `pitch` times as fast (so higher and shorter, or lower and longer), by linear
  // interpolation, at the same sample rate. Pitch is clamped to [MinPitch, MaxPitch]; one that is
  // not a finite number counts as 1.
  static PcmClip Resample(const PcmClip& clip, float pitch);

  // Hz of a note name: "A4" is 440, "C#5", "Db5", "-" or "rest" is 0 (a rest). False for anything else.
  static bool NoteFrequency(const std::string& name, float& hz);
};

}  // namespace engine
