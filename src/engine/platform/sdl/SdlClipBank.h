#pragma once

#include <cstdint>
#include <mutex>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ClipRecipe.h"
#include "engine/audio/PcmClip.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// The game's sounds, synthesised from their recipes for an open SDL2_mixer device. Effects are made
// at once (a few milliseconds); pieces of music, which take longer, on a worker thread, so that
// the first frame is not held up: a piece is there a moment after start-up.
//
// A pitch other than 1 plays a resampled copy of the effect (higher and shorter, or lower and
// longer); copies are kept per hundredth of pitch.
class SdlClipBank {
 public:
  // Call after Mix_OpenAudio succeeded: clips are made in the device's format.
  explicit SdlClipBank(std::vector<ClipRecipe> recipes);
  ~SdlClipBank();
  SdlClipBank(const SdlClipBank&) = delete;
  SdlClipBank& operator=(const SdlClipBank&) = delete;

  bool Has(const std::string& name) const;
  bool IsMusic(const std::string& name) const;
  // nullptr for a name that is not an effect.
  Mix_Chunk* Effect(const std::string& name, float pitch = 1);
  // nullptr for a name that is not music, and until the piece is made.
  Mix_Music* Music(const std::string& name);
  // Waits for every piece of music to be made (tests, and a clean exit).
  void WaitForMusic();

 private:
  struct Sound {
    std::vector<std::uint8_t> bytes;  // the device's format
    Mix_Chunk* chunk = nullptr;
  };
  // Made on a thread of its own that the bank never waits for at exit: a game closed during the
  // first moment does not wait for its music.
  struct Made {
    std::mutex lock;
    bool done = false;
    PcmClip pcm;
  };
  struct Piece {
    std::shared_ptr<Made> pending;
    std::vector<std::uint8_t> wave;  // a WAV file in memory, streamed from by the music player
    Mix_Music* music = nullptr;
  };
  struct EffectSound {
    PcmClip pcm;
    std::map<int, Sound> byPitch;  // hundredths of pitch
  };

  bool ToDevice(const PcmClip& pcm, Sound& out) const;

  int frequency_ = 0;
  std::uint16_t format_ = 0;
  int channels_ = 0;
  std::map<std::string, EffectSound, std::less<>> effects_;
  std::map<std::string, Piece, std::less<>> music_;
};

}  // namespace engine
