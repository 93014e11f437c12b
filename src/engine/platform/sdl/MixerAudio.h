#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SdlClipBank;

// Sound through SDL2_mixer, synthesised from the recipes in data (SdlClipBank): effects on mixer
// channels, each play at its source's volume and pitch (pitch by resampling), overlapping; music
// through the mixer's music player. The player's volumes apply at the mixer (Mix_MasterVolume for
// the effects, Mix_VolumeMusic for the music), never to the sources' own settings. A clip with no
// recipe is silent.
class MixerAudio : public AudioOutput {
 public:
  // What the end of this output does to the audio device: close it (which waits for it to play two
  // more buffers), or leave it open with nothing playing, for the process's end to close at once.
  enum class DeviceAtEnd { Close, LeaveOpen };

  // Opens the default audio device; see IsOpen.
  explicit MixerAudio(const std::filesystem::path& recipeFile, DeviceAtEnd atEnd = DeviceAtEnd::Close);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // False when the machine has no audio device; nothing plays then.
  bool IsOpen() const { return open_; }

  void Play(ComponentId source, const AudioClip& clip, float volume, float pitch, bool oneShot) override;
  void Stop(ComponentId source) override;
  void SetVolumes(float music, float effects) override;

 private:
  void StartMusic(const std::string& name, float volume);

  bool open_ = false;
  DeviceAtEnd atEnd_;
  float musicVolume_ = 1;
  float musicSourceVolume_ = 1;
  std::unique_ptr<SdlClipBank> bank_;
  std::vector<ComponentId> channelOwners_;
  ComponentId musicOwner_{};
};

}  // namespace engine
