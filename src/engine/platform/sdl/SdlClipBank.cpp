/*
 * Turns recipes into chunks and music handles that the mixer can play. The constructor reads the
 * device's spec and files each recipe under its name as either a music stream or an unmade effect.
 * Effect() then drives the rest: it synthesises the samples once, looks for a copy at the rounded
 * pitch, and otherwise makes room, resamples, converts and stores one. Chunks point into memory
 * the bank owns, so they must be freed before their samples go.
 */
#include "engine/platform/sdl/SdlClipBank.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/ComposedStream.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/StreamedWave.h"

namespace engine {

SdlClipBank::SdlClipBank(std::vector<ClipRecipe> recipes) {
  if (!Mix_QuerySpec(&frequency_, &format_, &channels_)) {
    // Both maps stay empty on this path, so later lookups find nothing and no synthesis runs at a
    // frequency of 0.
    Log::Error("Sounds are not made: the mixer is not open");
    return;
  }
  for (ClipRecipe& recipe : recipes) {
    if (recipe.music) {
      Mix_Music* music = nullptr;
      std::unique_ptr<SampleStream> stream;
      if (recipe.composition) stream = std::make_unique<ComposedStream>(recipe, frequency_);
      else stream = std::make_unique<ClipStream>(recipe, frequency_);
      // The 1 hands the stream to the mixer, which closes it along with the music.
      if (SDL_RWops* file = StreamedWave::Open(std::move(stream))) music = Mix_LoadMUS_RW(file, 1);
      if (!music) Log::Error("Music " + recipe.name + " could not be opened: " + Mix_GetError());
      // A failed piece is stored as null: Has and IsMusic still answer true for it, while Music
      // returns nullptr.
      music_[recipe.name] = music;
    } else {
      const std::string name = recipe.name;
      effects_[name].recipe = std::move(recipe);
    }
  }
}

void SdlClipBank::Make(EffectSound& effect) const {
  // The flag, not the sample count, marks the work as done, so a recipe that yields no samples is
  // not synthesised again at each request.
  if (effect.made) return;
  effect.pcm = ClipSynth::Synthesize(effect.recipe, frequency_);
  effect.made = true;
}

std::size_t SdlClipBank::EffectsToMake() const {
  return static_cast<std::size_t>(
      std::count_if(effects_.begin(), effects_.end(), [](const auto& entry) { return !entry.second.made; }));
}

SdlClipBank::~SdlClipBank() {
  // Playback stops before the handles go. The chunks are freed here in the body, while the sample
  // buffers they point to still exist; those are destroyed with the maps afterwards.
  Mix_HaltMusic();
  for (auto& [name, music] : music_)
    if (music) Mix_FreeMusic(music);
  for (auto& [name, effect] : effects_)
    for (auto& [pitch, sound] : effect.byPitch) Mix_FreeChunk(sound.chunk);
}

bool SdlClipBank::Has(const std::string& name) const { return effects_.contains(name) || music_.contains(name); }

bool SdlClipBank::IsMusic(const std::string& name) const { return music_.contains(name); }

bool SdlClipBank::ToDevice(const PcmClip& pcm, bool kept, Sound& out) const {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, pcm.sampleRate, format_, static_cast<Uint8>(channels_), frequency_) < 0)
    return false;
  // Samples are 16-bit mono, hence two bytes each.
  const std::size_t bytes = pcm.samples.size() * 2;
  if (!cvt.needed && kept) {
    // Already in the device's format (a mono device at the synthesis rate): the chunk plays the
    // kept samples themselves, which the mixer only reads, instead of a copy of them.
    out.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(pcm.samples.data())),
                                  static_cast<Uint32>(bytes));
    return out.chunk != nullptr;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate stage: 1000
  // samples are 2000 bytes, and a len_mult of 2 makes that 4000. The floor of 4 keeps the buffer
  // from being empty.
  out.bytes.assign(std::max<std::size_t>(bytes * static_cast<std::size_t>(cvt.len_mult), 4), 0);
  std::memcpy(out.bytes.data(), pcm.samples.data(), bytes);
  cvt.buf = out.bytes.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  // Trimming may reallocate, so it has to come before the chunk takes the buffer's address.
  out.bytes.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes);
  out.bytes.shrink_to_fit();
  // The chunk plays from our buffer and does not own it.
  out.chunk = Mix_QuickLoad_RAW(out.bytes.data(), static_cast<Uint32>(out.bytes.size()));
  return out.chunk != nullptr;
}

Mix_Chunk* SdlClipBank::Effect(const std::string& name, float pitch) {
  auto it = effects_.find(name);
  if (it == effects_.end()) return nullptr;
  Make(it->second);
  if (it->second.pcm.samples.empty()) return nullptr;
  // A NaN would pass through the clamp below and give lround no valid result; infinities also
  // become normal pitch.
  if (!std::isfinite(pitch)) pitch = 1;
  // Rounding lets close pitches share a copy: 1.234 gives 123, and 1.004 gives 100, which plays
  // the samples without resampling.
  const int key = static_cast<int>(std::lround(std::clamp(pitch, ClipSynth::MinPitch, ClipSynth::MaxPitch) * 100));
  std::map<int, Sound>& byPitch = it->second.byPitch;
  auto found = byPitch.find(key);
  if (found != byPitch.end()) {
    found->second.lastAsked = ++asked_;
    return found->second.chunk;
  }
  // Nothing is dropped when every copy is playing, so the map can grow past the limit for a while.
  if (byPitch.size() >= MaxPitchedCopies) DropACopy(byPitch);
  Sound sound;
  sound.lastAsked = ++asked_;
  const bool ownPitch = key == 100;
  const bool converted = ownPitch ? ToDevice(it->second.pcm, true, sound)
                                  : ToDevice(ClipSynth::Resample(it->second.pcm, static_cast<float>(key) / 100), false, sound);
  if (!converted) {
    Log::Error("Sound " + name + " could not be converted for the device: " + SDL_GetError());
    return nullptr;
  }
  // Moving the vector keeps its heap buffer, so the chunk's pointer stays valid inside the map.
  return byPitch.emplace(key, std::move(sound)).first->second.chunk;
}

void SdlClipBank::DropACopy(std::map<int, Sound>& byPitch) {
  // An argument of -1 only asks for the number of channels.
  const int channels = Mix_AllocateChannels(-1);
  auto playing = [&](const Mix_Chunk* chunk) {
    // Mix_GetChunk can still return a chunk that has finished, so Mix_Playing is checked as well.
    for (int c = 0; c < channels; ++c)
      if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) return true;
    return false;
  };
  auto oldest = byPitch.end();
  for (auto it = byPitch.begin(); it != byPitch.end(); ++it)
    if ((oldest == byPitch.end() || it->second.lastAsked < oldest->second.lastAsked) && !playing(it->second.chunk))
      oldest = it;
  if (oldest == byPitch.end()) return;
  Mix_FreeChunk(oldest->second.chunk);
  byPitch.erase(oldest);
}

std::size_t SdlClipBank::Copies(const std::string& name) const {
  auto it = effects_.find(name);
  return it == effects_.end() ? 0 : it->second.byPitch.size();
}

Mix_Music* SdlClipBank::Music(const std::string& name) {
  // Indexing with [] would insert a null entry for an unknown name, and IsMusic would then report
  // it as music.
  auto it = music_.find(name);
  return it == music_.end() ? nullptr : it->second;
}

}  // namespace engine
