#include "engine/platform/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 16;

}  // namespace

MixerAudio::MixerAudio(std::filesystem::path soundDirectory) : directory_(std::move(soundDirectory)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Info(std::string("Sound is off: ") + Mix_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  channelOwners_.resize(kChannels);
}

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Chunk(const std::string& name) {
  auto it = chunks_.find(name);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  for (const char* extension : {".wav", ".ogg"}) {
    const std::filesystem::path file = directory_ / (name + extension);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) && (chunk = Mix_LoadWAV(file.string().c_str()))) break;
  }
  chunks_[name] = chunk;
  return chunk;
}

void MixerAudio::Play(ComponentId source, const AudioClip& clip, float volume, float /*pitch*/, bool oneShot) {
  if (!open_) return;
  if (!oneShot) Stop(source);
  Mix_Chunk* chunk = Chunk(clip.name);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0 || channel >= kChannels) return;  // every channel busy: the sound is dropped
  channelOwners_[static_cast<std::size_t>(channel)] = source;
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

void MixerAudio::Stop(ComponentId source) {
  if (!open_) return;
  for (std::size_t i = 0; i < channelOwners_.size(); ++i)
    if (channelOwners_[i] == source && Mix_Playing(static_cast<int>(i))) Mix_HaltChannel(static_cast<int>(i));
}

}  // namespace engine
