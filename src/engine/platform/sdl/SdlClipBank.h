#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/ClipRecipe.h"
#include "engine/audio/PcmClip.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// The game's sounds, synthesised from their recipes for an open SDL2_mixer device. An effect is made
// when it is first asked for: the longest takes under a millisecond, so its first play does not
// hold up a frame, and one never played (most of them, on the start screen) takes no memory. A
// piece of music is synthesised while it plays, streamed by the mixer's music player
// (StreamedWave), so it neither holds up the first frame nor sits whole in memory.
//
// A pitch other than 1 plays a resampled copy of the effect (higher and shorter, or lower and
// longer); copies are kept per hundredth of pitch, at most MaxPitchedCopies of an effect: the
// least recently asked for that is not playing goes first, so a source whose pitch is random each
// play holds a few copies, not one for every pitch it ever had. A random pitch seldom repeats (one
// of some sixty hundredths): more copies would spare a resampling now and then, of a fraction of a
// second of sound, for a copy kept of each.
class SdlClipBank {
 public:
  // Call after Mix_OpenAudio succeeded: clips are made in the device's format.
  explicit SdlClipBank(std::vector<ClipRecipe> recipes);
  ~SdlClipBank();
  SdlClipBank(const SdlClipBank&) = delete;
  SdlClipBank& operator=(const SdlClipBank&) = delete;

  static constexpr std::size_t MaxPitchedCopies = 3;

  bool Has(const std::string& name) const;
  bool IsMusic(const std::string& name) const;
  // nullptr for a name that is not an effect.
  Mix_Chunk* Effect(const std::string& name, float pitch = 1);
  // Effects not synthesised yet.
  std::size_t EffectsToMake() const;
  // Copies of the effect kept, one per pitch.
  std::size_t Copies(const std::string& name) const;
  // nullptr for a name that is not music, or a piece the mixer could not open.
  Mix_Music* Music(const std::string& name);

 private:
  struct Sound {
    std::vector<std::uint8_t> bytes;  // the device's format; empty when the chunk plays the kept samples
    Mix_Chunk* chunk = nullptr;
    unsigned long long lastAsked = 0;
  };
  struct EffectSound {
    ClipRecipe recipe;
    bool made = false;
    PcmClip pcm;
    std::map<int, Sound> byPitch;  // hundredths of pitch
  };

  void Make(EffectSound& effect) const;
  // `kept`: `pcm` lives as long as the bank, so a chunk may play it in place.
  bool ToDevice(const PcmClip& pcm, bool kept, Sound& out) const;
  // Lets go of the least recently asked-for copy that no channel is playing, if any.
  static void DropACopy(std::map<int, Sound>& byPitch);

  int frequency_ = 0;
  std::uint16_t format_ = 0;
  int channels_ = 0;
  std::map<std::string, EffectSound, std::less<>> effects_;
  unsigned long long asked_ = 0;
  std::map<std::string, Mix_Music*, std::less<>> music_;
};

}  // namespace engine
