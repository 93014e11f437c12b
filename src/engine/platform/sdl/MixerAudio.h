#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer: a clip named NAME plays the file NAME.wav or NAME.ogg of the sound
// directory, loaded on first use; a clip without a file is silent. The mixer plays at one speed, so
// a pitch is not heard (it still sets how long the source counts as playing).
class MixerAudio : public AudioOutput {
 public:
  // Opens the default audio device; see IsOpen.
  explicit MixerAudio(std::filesystem::path soundDirectory);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // False when the machine has no audio device; nothing plays then.
  bool IsOpen() const { return open_; }

  void Play(ComponentId source, const AudioClip& clip, float volume, float pitch, bool oneShot) override;
  void Stop(ComponentId source) override;

 private:
  Mix_Chunk* Chunk(const std::string& name);

  std::filesystem::path directory_;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: no such file
  std::vector<ComponentId> channelOwners_;
};

}  // namespace engine
