#include "engine/platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/audio/ClipRecipeReader.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlClipBank.h"
#include "engine/scene/DataError.h"
#include "engine/scene/DataFile.h"

namespace engine {
namespace {

constexpr int kChannels = 16;

int MixerLevel(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

std::vector<ClipRecipe> ReadRecipes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("No sound recipes at " + file.string() + ": the game is silent");
    return {};
  }
  try {
    return ClipRecipeReader::Read(ReadDataFile(file).Root(), file.string());
  } catch (const std::exception& e) {
    Log::Error(std::string("Sound recipes unusable, the game is silent: ") + e.what());
    return {};
  }
}

// Without a sound server or a sound card SDL falls through to ALSA, which fails after printing a
// screenful of its own errors; a driver chosen by SDL_AUDIODRIVER is always tried.
bool AudioDeviceLikely() {
  if (const char* chosen = SDL_getenv("SDL_AUDIODRIVER"); chosen && *chosen) return true;
  std::error_code ec;
  if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path dir(run);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
      return true;
  }
  if (const char* server = SDL_getenv("PULSE_SERVER"); server && *server) return true;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
}

}  // namespace

MixerAudio::MixerAudio(const std::filesystem::path& recipeFile, DeviceAtEnd atEnd) : atEnd_(atEnd) {
  if (!AudioDeviceLikely()) {
    Log::Info("Sound is off: no sound server or sound card found");
    return;
  }
  // Every sound is synthesised mono: a mono mixer holds each effect once, in the synthesis
  // format, where a stereo one holds a second copy twice its size (and mixes twice the samples);
  // SDL spreads the mix over the device's own channels.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 1, 1024) != 0) {
    Log::Info(std::string("Sound is off (no audio device): ") + Mix_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  channelOwners_.resize(kChannels);
  bank_ = std::make_unique<SdlClipBank>(ReadRecipes(recipeFile));
}

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  bank_.reset();
  if (atEnd_ == DeviceAtEnd::LeaveOpen) return;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::StartMusic(const std::string& name, float volume) {
  Mix_Music* music = bank_->Music(name);
  if (!music) return;
  // The music player has one volume: the player's music volume times the source's.
  musicSourceVolume_ = volume;
  Mix_VolumeMusic(MixerLevel(musicVolume_ * volume));
  if (Mix_PlayMusic(music, 0) != 0) Log::Error(std::string("Music does not play: ") + Mix_GetError());
}

void MixerAudio::Play(ComponentId source, const AudioClip& clip, float volume, float pitch, bool oneShot) {
  if (!open_) return;
  if (!oneShot) Stop(source);
  if (bank_->IsMusic(clip.name)) {
    musicOwner_ = source;
    StartMusic(clip.name, volume);
    return;
  }
  Mix_Chunk* chunk = bank_->Effect(clip.name, pitch);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0 || channel >= kChannels) return;  // every channel busy: the sound is dropped
  channelOwners_[static_cast<std::size_t>(channel)] = source;
  Mix_Volume(channel, MixerLevel(volume));
}

void MixerAudio::Stop(ComponentId source) {
  if (!open_) return;
  for (std::size_t i = 0; i < channelOwners_.size(); ++i)
    if (channelOwners_[i] == source && Mix_Playing(static_cast<int>(i))) Mix_HaltChannel(static_cast<int>(i));
  if (musicOwner_ == source) {
    Mix_HaltMusic();
    musicOwner_ = {};
  }
}

void MixerAudio::SetVolumes(float music, float effects) {
  if (!open_) return;
  musicVolume_ = std::clamp(music, 0.0f, 1.0f);
  Mix_MasterVolume(MixerLevel(effects));
  Mix_VolumeMusic(MixerLevel(musicVolume_ * musicSourceVolume_));
}

}  // namespace engine
